// The entry points that parse a piece of model text or property text with a
// builder.
//
// Each picks the input (a copy of a text, or an open stream read in blocks),
// the syntax and the part's sub-grammar, starts a new piece in the position
// tracker and runs the parser. They answer 0, also after syntax errors the
// parser recovered from, and -1 when the parser gave up; every error has been
// reported to the builder either way. Exceptions other than the builder's
// TypeException (NotSupportedException, scanner failures) pass to the caller.
// The parser state is module-wide: never nest or run them in parallel.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "modellang/parser/position_tracker.h"

namespace KESTO {

class AbstractBuilder;

// A whole model (part 0) with an empty path.
int32_t parseModelText(const char* text, AbstractBuilder* builder, bool newSyntax);
// One part of a model (the part codes of grammar.h) taken from element `path`,
// whose text does not show the line ends `hidden`.
int32_t parseModelPart(const char* text, AbstractBuilder* builder, bool newSyntax, int32_t part,
                       const std::string& path, std::span<const HiddenLines> hidden = {});
int32_t parseModelStream(FILE* file, AbstractBuilder* builder, bool newSyntax);

// Parse the current scanner buffer: a model part, or a property list.
int32_t runParser(AbstractBuilder* builder, bool newSyntax, int32_t part, const std::string& path,
                  std::span<const HiddenLines> hidden = {});
int32_t runPropertyParser(AbstractBuilder* builder);

// A property list: one builder property() per property.
int32_t parsePropertyText(const char* text, AbstractBuilder* builder);
int32_t parsePropertyStream(FILE* file, AbstractBuilder* builder);

}  // namespace KESTO
