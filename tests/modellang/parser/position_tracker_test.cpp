#include "modellang/parser/position_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "recording_builder.h"

namespace {

using namespace KESTO;

// The line entries as position relative to the piece, offset and line.
std::vector<std::vector<uint32_t>> entries(const RecordingBuilder& builder) {
    std::vector<std::vector<uint32_t>> all;
    for (const LineEntry& l : builder.lines) {
        all.push_back({l.position - builder.base(), l.offset, l.line});
    }
    return all;
}

// Line ends cut out of a piece count from the character after them, within a
// step over several characters too; line ends of the text count on top.
TEST(PositionTrackerTest, HiddenLinesStartLinesOfTheirOwn) {
    RecordingBuilder builder;
    const HiddenLines hidden[] = {{0, 1}, {2, 2}, {5, 1}, {6, 3}};
    beginText(&builder, "/nta/declaration", hidden);
    EXPECT_EQ(advancePosition(&builder, 2) - builder.base(), 0u);  // over 0 and 1
    advancePosition(&builder, 3);                                  // over 2 to 4
    addLines(&builder, 1);
    advancePosition(&builder, 1);  // 5
    EXPECT_EQ(entries(builder), (std::vector<std::vector<uint32_t>>{
                                    {0, 0, 1}, {0, 0, 2}, {2, 2, 4}, {5, 5, 5}, {5, 5, 6}}));
    // The lines behind the last character are never stepped over.
    beginText(&builder, "/nta/system");
    EXPECT_EQ(builder.lines.back().line, 1u);
    EXPECT_EQ(builder.lines.back().position - builder.base(), 7u);
}

// Each model starts at 0 whatever was read before; a position that would
// reach the last one, the end of the default range, is refused.
TEST(PositionTrackerTest, RestartsAndNeverWraps) {
    RecordingBuilder builder;
    restartPositions(UINT32_MAX - 4);
    beginText(&builder, "");
    EXPECT_EQ(currentPosition(), UINT32_MAX - 3);
    EXPECT_EQ(advancePosition(&builder, 2), UINT32_MAX - 3);
    EXPECT_THROW(advancePosition(&builder, 1), std::runtime_error);
    EXPECT_EQ(currentPosition(), UINT32_MAX - 1);
    EXPECT_THROW(beginText(&builder, ""), std::runtime_error);

    restartPositions();
    beginText(&builder, "");
    EXPECT_EQ(currentPosition(), 1u);
}

}  // namespace
