/*
 * Keeps the level stack that the header describes. push counts the tag in the last level and then
 * opens an empty level. pop drops that level and answers the tag now last in the level below.
 * Paths walk the levels from the root and stop at the first empty level or at the stop tag.
 */
#include "modellang/parser/element_path.h"

#include <stdexcept>

namespace KESTO {

ElementPath::ElementPath() : levels(1) {}

void ElementPath::push(int32_t tag) {
    if (tag < 0 || tag >= TAG_COUNT) throw std::logic_error("XPath is corrupted");
    Level& level = levels.back();
    level.last = tag;
    level.opened[tag] += 1;
    levels.emplace_back();
}

int32_t ElementPath::pop() {
    if (levels.size() == 1) return TAG_NONE;
    levels.pop_back();
    return levels.back().last;
}

std::string ElementPath::getXPath(int32_t stop) const {
    return steps(levels.size(), stop);
}

std::string ElementPath::getOpenXPath() const {
    return steps(levels.size() - 1, TAG_NONE);
}

std::string ElementPath::steps(size_t depth, int32_t stop) const {
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
        const Level& level = levels[i];
        if (level.last == TAG_NONE) break;
        path += '/';
        path += tagName(level.last);
        // The index is that level's count for the tag, so the second template opened under nta
        // reads /nta/template[2].
        if (tagIndexed(level.last)) path += '[' + std::to_string(level.opened[level.last]) + ']';
        if (level.last == stop) break;
    }
    return path;
}

}  // namespace KESTO
