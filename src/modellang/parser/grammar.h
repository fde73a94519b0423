// The parser of model text and property text, with the token codes it shares
// with the scanner.
//
// kesto_parse reads one piece of text from the current scanner buffer and
// reports what it recognises to the builder installed in the scanner. It
// answers 0 when the text was accepted (also after syntax errors it recovered
// from, which were reported to the builder), 1 when error recovery gave up and
// 2 when its 200-entry stack was exhausted. A TypeException of a builder
// operation is reported at that operation's range and parsing goes on; any other
// exception leaves the parse. The parser's state is module-wide: one parse at a
// time.
#pragma once

#include <cstdint>

#include "modellang/parser/kesto_grammar.hh"  // generated: token codes, kesto_parse

namespace KESTO {

// Part codes of the pieces a model is read in: the sub-grammar of one parse.
enum part_t : int32_t {
    PART_MODEL = 0,
    PART_DECLARATION = 1,
    PART_LOCAL_DECLARATION = 2,
    PART_INSTANTIATION = 3,
    PART_SYSTEM = 4,
    PART_PARAMETERS = 5,
    PART_INVARIANT = 6,
    PART_SELECT = 7,
    PART_GUARD = 8,
    PART_SYNC = 9,
    PART_ASSIGN = 10,
    PART_EXPRESSION = 11,
    PART_PROPERTY = 12,
};

// Stores the start token of the part for the next parse; any other code stores
// none, and that parse fails at its first token.
void setStartToken(int32_t part, bool newSyntax);

// Reports an error at the current token's location.
void reportParseError(const char* message);

}  // namespace KESTO
