/*
 * Checks the bit table helpers on small tables of 32-bit words: ranking the set elements, filling
 * random tables with an exact bit count, and packing bits down below a position.
 */
#include "base/bit_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <vector>

namespace {

uint32_t countBits(const std::vector<uint32_t>& bits) {
    uint32_t count = 0;
    for (uint32_t word : bits) count += static_cast<uint32_t>(std::popcount(word));
    return count;
}

TEST(BitTable, IndexTableRanksTheSetElements) {
    const uint32_t bits[2] = {0x80000005u, 0x2u};  // elements 0, 2, 31, 33
    std::vector<uint32_t> index(64, 99);
    // Ranks follow element order, and the call answers the number of set elements.
    EXPECT_EQ(base::bitsToIndexTable(bits, 2, index.data()), 4u);
    EXPECT_EQ(index[0], 0u);
    EXPECT_EQ(index[2], 1u);
    EXPECT_EQ(index[31], 2u);
    EXPECT_EQ(index[33], 3u);
    EXPECT_EQ(index[1], 99u);  // not in the set: untouched

    EXPECT_TRUE(base::checkIndexTable(bits, 2, index.data(), 4));
    // A wrong count or a changed rank fails the check.
    EXPECT_FALSE(base::checkIndexTable(bits, 2, index.data(), 3));
    index[31] = 3;
    EXPECT_FALSE(base::checkIndexTable(bits, 2, index.data(), 4));
}

TEST(BitTable, RandomTableHasExactlyKBits) {
    // A fixed seed keeps the random tables the same on every run.
    std::srand(11);
    for (uint32_t k : {0u, 1u, 5u, 40u, 63u, 64u, 70u}) {
        // Starting from all ones shows that the table is overwritten; counts above the table's 64
        // bits give a full table.
        std::vector<uint32_t> bits(2, 0xffffffffu);
        base::randomBitTable(bits.data(), 2, k, 0);
        EXPECT_EQ(countBits(bits), std::min(k, 64u)) << k;
    }
    // Forced bits survive while they fit in the count.
    std::vector<uint32_t> bits(2);
    base::randomBitTable(bits.data(), 2, 64, 0x1u);
    EXPECT_EQ(countBits(bits), 64u);
    base::randomBitTable(bits.data(), 2, 2, 0x3u);
    EXPECT_EQ(bits[0], 0x3u);
    EXPECT_EQ(bits[1], 0u);
}

TEST(BitTable, PackBitsBelow) {
    struct Case {
        std::vector<uint32_t> before;
        uint32_t position;
        std::vector<uint32_t> after;
    };
    // Each set bit at or above the position moves into the nearest free place below it, searching
    // downwards, and bits that find no free place are dropped. In the fourth case element 33 goes
    // to 31, because 32 is taken.
    const Case cases[] = {
        {{0x000000f1u}, 4, {0x0000000fu}},        // four taken, three places below
        {{0x00000003u}, 1, {0x00000001u}},        // no place below: lost
        {{0x0u, 0x1u}, 32, {0x80000000u, 0x0u}},  // into the previous word
        {{0x1u, 0x3u}, 33, {0x80000001u, 0x1u}},  // word then earlier words
        {{0xffu}, 32, {0xffu}},                   // outside the table
        {{0x0u, 0xffffffffu}, 0, {0x0u, 0x0u}},   // everything lost
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> bits = c.before;
        base::packBitsBelow(bits.data(), static_cast<uint32_t>(bits.size()), c.position);
        EXPECT_EQ(bits, c.after) << c.position;
    }
}

}  // namespace
