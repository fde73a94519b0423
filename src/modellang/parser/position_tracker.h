// The position tracker: gives every piece of text read its own range of
// absolute character positions and records where its lines start.
//
// Module-wide. Each piece starts one position after the previous one, so the
// pieces of one document never share positions. Every line start becomes a
// builder addPosition entry, which the document later uses to turn a position
// into element path, line and column. Each model starts afresh at 0, and each
// property right after its model's text (restartPositions), so no amount of
// text read over a session runs out the 32-bit positions; a position that
// would pass 0xFFFFFFFE all the same throws std::runtime_error "Text is too
// long".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace KESTO {

class ParserBuilder;

// Line ends that a piece's text does not show (a comment cut out of it spanned
// lines): `count` lines pass just before the character at `offset`.
struct HiddenLines {
    uint32_t offset;
    uint32_t count;
};

// Starts a piece of text taken from element `path`: steps the position by one
// and records the piece's first line. `hidden` (by increasing offset) is
// counted as the piece's characters are stepped over.
void beginText(ParserBuilder* builder, const std::string& path,
               std::span<const HiddenLines> hidden = {});

// Sets the builder's range over the next `length` characters and steps over
// them; answers the position before the step.
uint32_t advancePosition(ParserBuilder* builder, uint32_t length);

// Counts `count` line ends just passed and records the line that starts at the
// current position.
void addLines(ParserBuilder* builder, uint32_t count);

// The position after the text read so far.
uint32_t currentPosition();

// The next piece starts one position after `position`.
void restartPositions(uint32_t position = 0);

}  // namespace KESTO
