// frame_t: counted handle to a scope of symbols.
//
// A frame lists its symbols in the order added and maps every non-empty name
// to the last symbol added under it (a later declaration takes a name over;
// duplicate checks belong to the callers). Its parent link holds no count: the
// enclosing frame must outlive it. Frames are only appended to.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "modellang/counted.h"

namespace KESTO {

class symbol_t;
class type_t;

// getParent of a frame without parent.
class NoParentException : public std::exception {};

class frame_t : public counted_handle<frame_t> {
public:
    frame_t() = default;

    static frame_t makeFrame();
    static frame_t makeFrame(const frame_t& parent);

    uint32_t getSize() const;
    // index below getSize().
    symbol_t getSymbol(int32_t index) const;
    // Position of the name in this frame (parents not searched), or -1.
    int32_t indexOf(const std::string& name) const;
    // Looks the name up here, then in the enclosing frames; out is left
    // unchanged when nothing is found.
    bool resolve(const std::string& name, symbol_t& out) const;
    bool hasParent() const;
    frame_t getParent() const;
    symbol_t addSymbol(const std::string& name, type_t type, void* data = nullptr);
    // Appends an existing symbol; it keeps the frame that made it.
    void add(symbol_t symbol);
    // Appends every symbol of another frame in order.
    void add(frame_t frame);

private:
    friend class symbol_t;
    struct frame_data;
    explicit frame_t(counted_record* record) : counted_handle(record) {}
    frame_data* record() const;
};

}  // namespace KESTO

#include "modellang/symbol.h"
#include "modellang/type.h"
