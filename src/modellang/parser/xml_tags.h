// The element names of the XML model format that the reader knows, with their
// tag codes.
//
// The codes number the seventeen names in a fixed order; element paths are
// built from them. findTag compares a name exactly and case-sensitively and
// answers TAG_NONE for any other name. Elements that can repeat among their
// siblings (templates, locations, transitions, labels, nails) carry their
// 1-based sibling index in a path, as in /nta/template[2].
#pragma once

#include <cstdint>

namespace KESTO {

enum xml_tag_t : int32_t {
    TAG_NONE = -1,
    TAG_NTA = 0,
    TAG_IMPORTS,
    TAG_DECLARATION,
    TAG_TEMPLATE,
    TAG_INSTANTIATION,
    TAG_SYSTEM,
    TAG_NAME,
    TAG_PARAMETER,
    TAG_LOCATION,
    TAG_INIT,
    TAG_TRANSITION,
    TAG_URGENT,
    TAG_COMMITTED,
    TAG_SOURCE,
    TAG_TARGET,
    TAG_LABEL,
    TAG_NAIL,
    TAG_COUNT
};

// The tag code of an element's local name, or TAG_NONE.
int32_t findTag(const char* name);

// The element name of a tag code (0 to TAG_COUNT - 1).
const char* tagName(int32_t tag);

// Whether the tag's path step carries the sibling index.
bool tagIndexed(int32_t tag);

}  // namespace KESTO
