// The keyword table of the scanner and the syntax masks that select the words
// reserved in each syntax.
//
// findKeyword answers the entry of a word whatever the syntax; the scanner then
// reserves it only when its mask shares a bit with the syntax in force and does
// not hold SYNTAX_NEVER. isKeyword ignores SYNTAX_NEVER: the XML reader uses it
// to refuse names, and a never-produced word is still no good name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KESTO {

constexpr int32_t SYNTAX_OLD = 1;
constexpr int32_t SYNTAX_NEW = 2;
constexpr int32_t SYNTAX_PROPERTY = 4;
constexpr int32_t SYNTAX_NEVER = 16;

struct keyword_t {
    const char* name;
    int32_t token;  // token code of the grammar
    int32_t mask;   // SYNTAX_* bits of the syntaxes that reserve the word
};

// The entry of the text's first `length` characters, or null.
const keyword_t* findKeyword(const char* text, size_t length);

// Whether the NUL-terminated text is a keyword in any syntax of `syntax`.
bool isKeyword(const char* text, int32_t syntax);

}  // namespace KESTO
