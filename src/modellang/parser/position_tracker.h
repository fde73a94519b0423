// The position tracker: gives every piece of text read its own range of
// absolute character positions and records where its lines start.
//
// Module-wide and never reset, so the pieces of one document, and of different
// documents, never share positions; each piece starts one position after the
// previous one. Every line start becomes a builder addPosition entry, which the
// document later uses to turn a position into element path, line and column.
#pragma once

#include <cstdint>
#include <string>

namespace KESTO {

class ParserBuilder;

// Starts a piece of text taken from element `path`: steps the position by one
// and records the piece's first line.
void beginText(ParserBuilder* builder, const std::string& path);

// Sets the builder's range over the next `length` characters and steps over
// them; answers the position before the step.
uint32_t advancePosition(ParserBuilder* builder, uint32_t length);

// Counts `count` line ends just passed and records the line that starts at the
// current position.
void addLines(ParserBuilder* builder, uint32_t count);

}  // namespace KESTO
