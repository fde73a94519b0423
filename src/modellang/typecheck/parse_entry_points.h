// The calls that read a model or one expression into a system document and
// type-check it.
//
// Each runs the front end with a builder of its own over the document (created
// empty by the caller, who keeps it and everything in it), and type-checks
// only when parsing left no errors. Errors and warnings of both stages are in
// the document's lists afterwards, placed by element path, line and column.
// newSyntax selects the new modelling syntax (true) or the old one. The front
// end's state is module-wide: never nest these calls or run them in parallel.
// Exceptions the front end does not turn into document errors (malformed XML,
// scanner failures, exhausted memory) pass to the caller.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "modellang/expression.h"

namespace KESTO {

class TimedAutomataSystem;

// An XML model document, every byte of the text. Answers 0 after reading,
// whether or not it found errors, and -1 when the text cannot be opened as
// XML at all; the document then holds an error at "/nta" too, so that it is
// never taken for an empty model.
int32_t loadXmlModelText(std::string_view text, TimedAutomataSystem* system, bool newSyntax);
// The same for an XML file given by name.
int32_t loadXmlModelFile(const char* fileName, TimedAutomataSystem* system, bool newSyntax);

// A model in the textual format; answers whether the document is free of
// errors afterwards.
bool loadTextModel(const char* text, TimedAutomataSystem* system, bool newSyntax);
bool loadTextModelFile(FILE* file, TimedAutomataSystem* system, bool newSyntax);

// One expression over the document's global names, typed when the document
// has no errors; the empty expression when the text yields none.
expression_t parseExpressionText(const char* text, TimedAutomataSystem* system, bool newSyntax);

}  // namespace KESTO
