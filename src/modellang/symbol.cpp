/*
 * Implements the symbol handle over one shared counted record, so setType and setData change what
 * every copy of the handle reads. The frame link is kept as a raw pointer and becomes a frame_t
 * only when asked for.
 */
#include "modellang/symbol.h"

namespace KESTO {

struct symbol_t::symbol_data : counted_record {
    counted_record* frame;  // no count: the frame outlives the use of this link
    type_t type;
    void* data;
    std::string name;

    symbol_data(counted_record* frame, type_t type, const std::string& name, void* data)
        : frame(frame), type(std::move(type)), data(data), name(name) {}
};

symbol_t::symbol_t(counted_record* frame, type_t type, const std::string& name, void* data)
    : counted_handle(new symbol_data(frame, std::move(type), name, data)) {}

symbol_t::symbol_data* symbol_t::record() const {
    return static_cast<symbol_data*>(rec());
}

std::string symbol_t::getName() const {
    return record()->name;
}
type_t symbol_t::getType() const {
    return record()->type;
}
void symbol_t::setType(type_t type) {
    record()->type = std::move(type);
}
void* symbol_t::getData() {
    return record()->data;
}
const void* symbol_t::getData() const {
    return record()->data;
}
void symbol_t::setData(void* data) {
    record()->data = data;
}
frame_t symbol_t::getFrame() const {
    // A new frame handle is built around the stored raw record on each call.
    return frame_t(record()->frame);
}

}  // namespace KESTO
