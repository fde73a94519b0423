/*
 * Maps a word to its keyword entry with a perfect hash built at compile time. Each byte has a
 * weight, and the word's length plus those weights picks one slot of a fixed table. A full
 * comparison with that slot's word confirms the match. findKeyword does the lookup whatever the
 * syntax, and isKeyword adds the mask test. A keyword list that puts two words in one slot, or
 * past the table, stops the build.
 */
#include "modellang/parser/keywords.h"

#include <array>
#include <cstring>
#include <string_view>

#include "modellang/parser/grammar.h"

namespace KESTO {

namespace {

constexpr uint32_t SLOTS = 104;
// findKeyword rejects other lengths before hashing, which also bounds the hash to at most 13 + 13
// * 104.
constexpr size_t MIN_LENGTH = 2;
constexpr size_t MAX_LENGTH = 13;

// Association values of the perfect hash. A byte that no keyword holds counts
// SLOTS, which puts the text beyond the table.
struct weight_t {
    const char* bytes;
    uint32_t value;
};
constexpr weight_t WEIGHTS[] = {{"_alnoprstw", 0}, {"deky", 5}, {"ci", 10},   {"f", 15},
                                {"u", 20},         {"m", 25},   {"ghvx", 30}, {"b", 35}};

constexpr std::array<uint32_t, 256> makeWeights() {
    std::array<uint32_t, 256> table{};
    // Bytes left out of WEIGHTS keep SLOTS, so a single such byte pushes the hash to the table's
    // end or beyond.
    table.fill(SLOTS);
    for (const weight_t& w : WEIGHTS) {
        for (const char* c = w.bytes; *c != '\0'; ++c)
            table[static_cast<unsigned char>(*c)] = w.value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> WEIGHT = makeWeights();

constexpr uint32_t hash(std::string_view text) {
    // The length seeds the sum. For "or", both bytes weigh 0, so the word sits in slot 2.
    uint32_t h = static_cast<uint32_t>(text.size());
    // Indexed as unsigned: names from XML documents carry UTF-8 bytes.
    for (char c : text) h += WEIGHT[static_cast<unsigned char>(c)];
    return h;
}

constexpr int32_t ALL = SYNTAX_OLD | SYNTAX_NEW | SYNTAX_PROPERTY;
constexpr int32_t MODEL = SYNTAX_OLD | SYNTAX_NEW;

constexpr keyword_t KEYWORDS[] = {
    {"or", T_KW_OR, ALL},
    {"not", T_KW_NOT, ALL},
    {"trans", T_TRANS, MODEL},
    {"do", T_DO, SYNTAX_NEW},
    {"and", T_KW_AND, ALL},
    {"state", T_STATE, MODEL},
    {"int", T_INT, ALL},
    {"else", T_ELSE, SYNTAX_NEW},
    {"const", T_CONST, MODEL},
    {"scalar", T_SCALAR, ALL},
    {"control", T_CONTROL, SYNTAX_PROPERTY | SYNTAX_NEVER},
    {"for", T_FOR, SYNTAX_NEW},
    {"sync", T_SYNC, MODEL},
    {"forall", T_FORALL, SYNTAX_NEW | SYNTAX_PROPERTY},
    {"process", T_PROCESS, MODEL},
    {"init", T_INIT, MODEL},
    {"false", T_FALSE, ALL},
    {"select", T_SELECT, SYNTAX_NEW},
    {"if", T_IF, SYNTAX_NEW},
    {"true", T_TRUE, ALL},
    {"clock", T_CLOCK, MODEL},
    {"return", T_RETURN, SYNTAX_NEW},
    {"priority", T_PRIORITY, MODEL},
    {"meta", T_META, SYNTAX_NEW},
    {"struct", T_STRUCT, SYNTAX_NEW},
    {"deadlock", T_DEADLOCK, SYNTAX_PROPERTY},
    {"bool", T_BOOL, MODEL},
    {"system", T_SYSTEM, MODEL},
    {"typedef", T_TYPEDEF, SYNTAX_NEW},
    {"progress", T_PROGRESS, SYNTAX_NEW},
    {"chan", T_CHAN, MODEL},
    {"imply", T_KW_IMPLY, ALL},
    {"assign", T_ASSIGN, MODEL},
    {"void", T_VOID, MODEL},
    {"while", T_WHILE, SYNTAX_NEW},
    {"exists", T_EXISTS, SYNTAX_NEW | SYNTAX_PROPERTY},
    {"default", T_DEFAULT, SYNTAX_NEW},
    {"broadcast", T_BROADCAST, MODEL},
    {"guard", T_GUARD, MODEL},
    {"urgent", T_URGENT, MODEL},
    {"after_update", T_AFTER, SYNTAX_NEW},
    {"commit", T_COMMIT, MODEL},
    {"before_update", T_BEFORE, SYNTAX_NEW},
};

// Each word sits in the slot of its hash; a collision fails the build.
constexpr std::array<keyword_t, SLOTS> makeTable() {
    std::array<keyword_t, SLOTS> table{};
    for (const keyword_t& k : KEYWORDS) {
        uint32_t slot = hash(k.name);
        // Throwing during constant evaluation makes TABLE's initialiser ill-formed, so the check
        // costs nothing at run time. Slots left unfilled keep a null name.
        if (slot >= SLOTS || table[slot].name != nullptr) throw "keyword table is not perfect";
        table[slot] = k;
    }
    return table;
}

constexpr std::array<keyword_t, SLOTS> TABLE = makeTable();

}  // namespace

const keyword_t* findKeyword(const char* text, size_t length) {
    if (length < MIN_LENGTH || length > MAX_LENGTH) return nullptr;
    uint32_t slot = hash(std::string_view(text, length));
    // Text holding a byte that no keyword has hashes to SLOTS or more and stops here.
    if (slot >= SLOTS) return nullptr;
    const keyword_t& entry = TABLE[slot];
    // The slot's word is compared in full because another text can share its hash. Comparing only
    // `length` bytes lets the text lack a terminating NUL.
    if (entry.name == nullptr || std::strlen(entry.name) != length ||
        std::memcmp(entry.name, text, length) != 0) {
        return nullptr;
    }
    return &entry;
}

bool isKeyword(const char* text, int32_t syntax) {
    const keyword_t* entry = findKeyword(text, std::strlen(text));
    // SYNTAX_NEVER is not tested here, so "control" counts under SYNTAX_PROPERTY.
    return entry != nullptr && (entry->mask & syntax) != 0;
}

}  // namespace KESTO
