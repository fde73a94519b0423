/*
 * Maps element names of the model format to tag codes and back. TAGS is indexed by tag code, so
 * its rows must stay in the enum's order. findTag hashes a name to one slot of SLOT_TAG and
 * confirms the candidate by exact comparison, so any other name answers TAG_NONE.
 */
#include "modellang/parser/xml_tags.h"

#include <cstring>

namespace KESTO {

namespace {

struct tag_entry_t {
    const char* name;
    bool indexed;
};

constexpr tag_entry_t TAGS[TAG_COUNT] = {
    {"nta", false},           {"imports", false}, {"declaration", false}, {"template", true},
    {"instantiation", false}, {"system", false},  {"name", false},        {"parameter", false},
    {"location", true},       {"init", false},    {"transition", true},   {"urgent", false},
    {"committed", false},     {"source", false},  {"target", false},      {"label", true},
    {"nail", true},
};

// A perfect hash over the seventeen names: the length plus, for names longer
// than three characters, a weight of the fourth character.
constexpr int32_t SLOTS = 27;
constexpr int32_t SLOT_TAG[SLOTS] = {
    TAG_NONE,      TAG_NONE,          TAG_NONE,     TAG_NTA,         TAG_INIT,   TAG_NONE,
    TAG_SYSTEM,    TAG_IMPORTS,       TAG_TEMPLATE, TAG_NAME,        TAG_LABEL,  TAG_URGENT,
    TAG_NONE,      TAG_INSTANTIATION, TAG_NAIL,     TAG_TRANSITION,  TAG_SOURCE, TAG_NONE,
    TAG_LOCATION,  TAG_PARAMETER,     TAG_NONE,     TAG_DECLARATION, TAG_NONE,   TAG_NONE,
    TAG_COMMITTED, TAG_NONE,          TAG_TARGET,
};

// A character that is not the fourth letter of any known name weighs SLOTS, which pushes the key
// past the table.
int32_t weight(unsigned char c) {
    switch (c) {
        case 'o':
        case 'p':
        case 't':
            return 0;
        case 'e':
        case 'n':
            return 5;
        case 'a':
        case 'l':
        case 'r':
            return 10;
        case 'm':
            return 15;
        case 'g':
            return 20;
        default:
            return SLOTS;
    }
}

}  // namespace

int32_t findTag(const char* name) {
    // Stopping at 14 keeps a long name from being scanned to its end, and 14 lies outside the
    // accepted 3 to 13.
    size_t length = strnlen(name, 14);
    if (length < 3 || length > 13) return TAG_NONE;
    // For example, "template" has length 8 and its fourth character 'p' weighs 0, so the key is 8
    // and the slot is TAG_TEMPLATE; every three-character name lands on slot 3, where strcmp
    // accepts only "nta".
    size_t key = length == 3 ? 3 : length + weight(static_cast<unsigned char>(name[3]));
    if (key >= SLOTS) return TAG_NONE;
    int32_t tag = SLOT_TAG[key];
    return tag != TAG_NONE && std::strcmp(TAGS[tag].name, name) == 0 ? tag : TAG_NONE;
}

const char* tagName(int32_t tag) {
    return TAGS[tag].name;
}

bool tagIndexed(int32_t tag) {
    return TAGS[tag].indexed;
}

}  // namespace KESTO
