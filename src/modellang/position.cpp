/*
 * Keeps line entries in push order, so a binary search can map a global offset to its line, and
 * can drop the entries added after a mark so they can be reused.
 */
#include "modellang/position.h"

#include <ostream>
#include <stdexcept>

namespace KESTO {

void Positions::add(uint32_t position, uint32_t offset, uint32_t line, std::string path) {
    // Equal positions pass; only a drop below the last entry throws, before anything is pushed.
    if (!elements.empty() && position < elements.back().position) {
        throw std::logic_error("Positions must be monotonically increasing");
    }
    elements.push_back(line_t{position, offset, line, std::move(path)});
}

Positions::line_t Positions::find(uint32_t position) const {
    if (elements.empty()) throw std::logic_error("No positions have been added");
    size_t lo = 0;
    size_t hi = elements.size();
    // elements[lo] stays at or below the position, or is the first entry, and hi stays past the
    // answer; with positions 0, 10 and 25, find(12) ends at lo = 1.
    while (lo + 1 < hi) {
        size_t mid = (lo + hi) / 2;
        if (elements[mid].position > position) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return elements[lo];
}

void Positions::mark(uint32_t end) {
    marked = Mark{end, elements.size()};
}

std::optional<uint32_t> Positions::rewind() {
    if (!marked) return std::nullopt;
    // The mark stays set, so each later rewind returns to the same count and end.
    elements.resize(marked->entries);
    return marked->end;
}

void Positions::dump(std::ostream& out) const {
    for (const line_t& l : elements) {
        out << l.position << ' ' << l.offset << ' ' << l.line << ' ' << l.path << '\n';
    }
}

}  // namespace KESTO
