// The chain of open elements of an XML document, and for every depth how many
// elements of each tag were opened there so far; it gives the element paths
// by which errors are placed, such as /nta/template[2]/location[1]/label[1].
//
// There is always one level more than there are open elements: the last level
// holds the children of the innermost open element and is empty while the
// reader stands on or just after its start tag. A level keeps its last tag and
// one counter per tag, so a path costs time in its depth only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modellang/parser/xml_tags.h"

namespace KESTO {

class ElementPath {
public:
    ElementPath();

    // Opens an element: the tag joins the last level and a new empty level
    // follows. Throws std::logic_error "XPath is corrupted" for a code that is
    // no tag.
    void push(int32_t tag);

    // Closes the innermost open element and answers its tag; TAG_NONE when no
    // element is open.
    int32_t pop();

    // The path from the root: one step per non-empty level, up to and
    // including the first step whose tag is `stop` (TAG_NONE: the whole path).
    std::string getXPath(int32_t stop) const;

    // The path of the innermost open element; empty when none is open.
    std::string getOpenXPath() const;

private:
    // The path over the first `depth` levels, as getXPath.
    std::string steps(size_t depth, int32_t stop) const;

    struct Level {
        int32_t last = TAG_NONE;
        std::array<uint32_t, TAG_COUNT> opened{};
    };
    std::vector<Level> levels;
};

}  // namespace KESTO
