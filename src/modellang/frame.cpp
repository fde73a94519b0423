/*
 * Implements scopes as counted records, each holding its symbols in insertion order and a
 * name-to-position map. A child frame keeps a raw pointer to its parent's record plus a flag, and
 * resolve climbs that chain outward. Symbols made here carry this frame's record as their owner.
 * Adding only appends, and a repeated name repoints the map to the newest entry.
 */
#include "modellang/frame.h"

#include <map>
#include <vector>

namespace KESTO {

struct frame_t::frame_data : counted_record {
    bool hasParent;
    counted_record* parent;  // no count: the enclosing frame outlives this one
    std::vector<symbol_t> symbols;
    std::map<std::string, int32_t> index;

    frame_data(bool hasParent, counted_record* parent) : hasParent(hasParent), parent(parent) {}
    ~frame_data() override {
        index.clear();
        for (symbol_t& s : symbols) s = symbol_t();  // first to last
    }

    void append(const symbol_t& symbol, const std::string& name) {
        symbols.push_back(symbol);
        // An unnamed symbol is stored but never indexed, so only getSymbol reaches it. Adding x at
        // position 0 and again at 2 leaves indexOf("x") at 2 and getSize at 3.
        if (!name.empty()) index[name] = static_cast<int32_t>(symbols.size() - 1);
    }
};

frame_t::frame_data* frame_t::record() const {
    return static_cast<frame_data*>(rec());
}

frame_t frame_t::makeFrame() {
    return frame_t(new frame_data(false, nullptr));
}

frame_t frame_t::makeFrame(const frame_t& parent) {
    return frame_t(new frame_data(true, parent.rec()));
}

uint32_t frame_t::getSize() const {
    return static_cast<uint32_t>(record()->symbols.size());
}

symbol_t frame_t::getSymbol(int32_t index) const {
    // at() range-checks, so a bad index throws std::out_of_range; a negative index converts to a
    // huge unsigned one and throws too.
    return record()->symbols.at(index);
}

int32_t frame_t::indexOf(const std::string& name) const {
    auto it = record()->index.find(name);
    return it == record()->index.end() ? -1 : it->second;
}

bool frame_t::resolve(const std::string& name, symbol_t& out) const {
    for (const frame_data* f = record(); f;
         f = f->hasParent ? static_cast<const frame_data*>(f->parent) : nullptr) {
        auto it = f->index.find(name);
        if (it != f->index.end()) {
            out = f->symbols[it->second];
            return true;
        }
    }
    return false;
}

bool frame_t::hasParent() const {
    return record()->hasParent;
}

frame_t frame_t::getParent() const {
    if (!record()->hasParent) throw NoParentException();
    return frame_t(record()->parent);
}

symbol_t frame_t::addSymbol(const std::string& name, type_t type, void* data) {
    // The new symbol records this frame's record as its owner, together with the name, type and
    // user data.
    symbol_t symbol(rec(), std::move(type), name, data);
    record()->append(symbol, name);
    return symbol;
}

void frame_t::add(symbol_t symbol) {
    record()->append(symbol, symbol.getName());
}

void frame_t::add(frame_t frame) {
    // Counted before appending, so that adding a frame to itself ends.
    const size_t count = frame.record()->symbols.size();
    // A frame holding two symbols that is added to itself ends with four.
    for (size_t i = 0; i < count; ++i) add(frame.record()->symbols[i]);
}

}  // namespace KESTO
