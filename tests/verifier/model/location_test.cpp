/*
 * Unit tests for the location table, location copies, channel masks and the channel table. The
 * location tests check three things: a table of fixed capacity returns null once it is full while
 * earlier pointers stay valid, capacity is capped at 65535, and copying a location shares its
 * invariant through a reference count. The mask tests check that one send bit and one receive bit
 * on the same channel match. The channel tests check that ids start at one and that a negative
 * sync value names the same channel as its positive id.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "model_fixture.h"
#include "verifier/model/channel_mask.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/location_table.h"

namespace {

TEST(LocationTable, FillsUpWithoutMovingItsLocations) {
    LocationTable table(2);
    Location* l0 = table.add(0, 0, "l0", false, false);
    Location* l1 = table.add(1, 0, "l1", true, true);
    ASSERT_NE(l0, nullptr);
    ASSERT_NE(l1, nullptr);
    // Both slots of capacity 2 are used, so a third add yields nullptr instead of growing the
    // table, and size stays 2.
    EXPECT_EQ(table.add(1, 1, "l2", false, false), nullptr);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(0), l0);
    EXPECT_EQ(table.at(1), l1);
    EXPECT_EQ(l1->id, 1);
    EXPECT_EQ(l1->processIndex, 1);
    EXPECT_EQ(l1->localIndex, 0);
    EXPECT_EQ(l1->name, "l1");
    EXPECT_TRUE(l1->committed && l1->urgent && !l1->loopEntry);
    EXPECT_FALSE(l0->getInvariant());
    EXPECT_EQ(l0->urgentMask.wordCount(), 0u);

    // 65535 is the largest accepted capacity; one more makes the constructor throw RuntimeError.
    EXPECT_EQ(LocationTable(65535).capacity(), 65535u);
    try {
        LocationTable tooMany(65536);
        FAIL() << "no RuntimeError";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Cannot handle systems with more than 65535 locations");
    }
}

TEST(LocationTable, ACopySharesTheInvariant) {
    LocationTable table(1);
    Location* l = table.add(0, 0, "l", false, false);
    l->setInvariant(fixture::clockExpr(1, 0, 5, false), "x <= 5");
    {
        // The copy dies at the closing brace, so the shared invariant's count goes from 2 back to
        // 1.
        Location copy(*l);
        EXPECT_EQ(copy.getInvariant(), l->getInvariant());
        EXPECT_EQ(l->getInvariant()->referenceCount(), 2u);
    }
    EXPECT_EQ(l->getInvariant()->referenceCount(), 1u);

    std::ostringstream out;
    l->printInvariant(out);
    EXPECT_EQ(out.str(), "{ x <= 5}\n");
}

TEST(ChannelMask, MatchesReceiveAgainstSend) {
    ChannelMask receive4(40), send4(40), alsoReceive4(40), none(40);
    receive4.setReceive(4);
    send4.setSend(4);
    alsoReceive4.setReceive(4);
    EXPECT_TRUE(receive4.matches(send4));
    EXPECT_TRUE(send4.matches(receive4));
    // Two receive bits on one channel do not match; a match needs a send on one side and a receive
    // on the other.
    EXPECT_FALSE(receive4.matches(alsoReceive4));
    EXPECT_FALSE(receive4.matches(none));
    EXPECT_FALSE(none.matches(send4));
    EXPECT_FALSE(none.any());
    EXPECT_TRUE(send4.any());

    ChannelMask high(40);
    // Channel 37 lies in the second 32-bit word, at bit 37 - 32 = 5.
    high.setSend(37);  // second word
    EXPECT_EQ(high.sendBits()[1], 1u << 5);
    EXPECT_TRUE(high.any());

    // Channels round up to whole 32-bit words: 0 channels need no word, 32 need one and 33 need
    // two.
    for (auto [channels, words] : {std::pair{0, 0u}, {1, 1u}, {32, 1u}, {33, 2u}, {64, 2u}}) {
        EXPECT_EQ(ChannelMask(channels).wordCount(), words) << channels << " channels";
    }
}

using ChannelTable = fixture::ModelTablesTest;

TEST_F(ChannelTable, IdsStartAtOneAndUrgentChannelsAreCounted) {
    // The first flag counts toward the urgent total and the second sets broadcast, so a and c make
    // the urgent count 2.
    EXPECT_EQ(addChannel(true, false, "a", 0), 1);
    EXPECT_EQ(addChannel(false, true, "b", 0), 2);
    EXPECT_EQ(addChannel(true, true, "c", 3), 3);
    EXPECT_EQ(urgentChannelCount(), 2);
    // channelOf accepts either sign of an id, so -2 and 2 both reach b; writing through
    // channelOf(-3) changes table entry 2.
    EXPECT_EQ(channelOf(-2).name, "b");
    EXPECT_TRUE(channelOf(2).broadcast);
    EXPECT_EQ(channelOf(3).priority, 3);
    channelOf(-3).priority = 7;
    EXPECT_EQ(channelTable()[2].priority, 7);

    // Clearing resets both the ids and the urgent count, so numbering restarts at 1.
    clearChannels();
    EXPECT_EQ(urgentChannelCount(), 0);
    EXPECT_EQ(addChannel(true, false, "c", 0), 1);
    EXPECT_EQ(urgentChannelCount(), 1);

    std::ostringstream out;
    printChannels(out);
    // The printed form is fixed exactly, including the trailing indentation after the last
    // channel.
    EXPECT_EQ(out.str(), "Number of channels: 1\n  c (true, 1)\n  ");
}

#ifndef NDEBUG
using ChannelTableDeathTest = ChannelTable;

// Runs only with assertions on; 0, 3, -3 and INT32_MIN name neither of the two channels, so each
// must fail an assertion mentioning table.size.
TEST_F(ChannelTableDeathTest, SyncValuesOfNoChannelAreAsserted) {
    addChannel(false, false, "a", 0);
    addChannel(false, false, "b", 0);
    for (const int32_t value : {0, 3, -3, INT32_MIN}) {
        EXPECT_DEATH(channelOf(value), "table.size") << value;
    }
}
#endif

}  // namespace
