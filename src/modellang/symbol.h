// symbol_t: counted handle to a named symbol of the model language.
//
// A symbol has a name (possibly empty), a type, untyped user data (the
// declaring record of the system document, or null) and a plain, uncounted
// link to the frame that made it; only frame_t::addSymbol makes symbols.
// Type and user data changes are seen through every handle. Symbols compare by
// identity and order by record address (the key order of symbol sets and maps).
// getFrame is valid only while that frame lives.
#pragma once

#include <string>

#include "modellang/counted.h"

namespace KESTO {

class type_t;
class frame_t;

class symbol_t : public counted_handle<symbol_t> {
public:
    symbol_t() = default;

    bool operator<(const symbol_t& other) const { return addressBelow(other); }

    std::string getName() const;
    type_t getType() const;
    void setType(type_t type);
    void* getData();
    const void* getData() const;
    void setData(void* data);
    frame_t getFrame() const;

private:
    friend class frame_t;
    struct symbol_data;
    symbol_t(counted_record* frame, type_t type, const std::string& name, void* data);
    symbol_data* record() const;
};

}  // namespace KESTO

#include "modellang/frame.h"
#include "modellang/type.h"
