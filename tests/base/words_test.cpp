/*
 * Tests the word-array helpers: filling, copying, comparing with a value or with another array,
 * and sorting unsigned words. Each array gets one guard word past n that must keep its value. Each
 * position is changed in turn to show that every word is compared.
 */
#include "base/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Sizes around the head of n mod 8 words and the blocks of eight.
TEST(Words, FillCopyDiffAndEqualOverAllBlockShapes) {
    for (uint32_t n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint32_t> a(n + 1, 0xdead), b(n + 1, 0xbeef);
        EXPECT_EQ(base::fillWords(a.data(), n, 7), a.data() + n);
        EXPECT_EQ(a[n], 0xdeadu);
        EXPECT_EQ(base::diffWithValue(a.data(), n, 7), 0u);
        base::copyWords(b.data(), a.data(), n);
        EXPECT_EQ(b[n], 0xbeefu);
        EXPECT_TRUE(base::equalWords(a.data(), b.data(), n));
        for (uint32_t i = 0; i < n; ++i) {
            b[i] = 8;
            EXPECT_NE(base::diffWithValue(b.data(), n, 7), 0u) << i;
            EXPECT_FALSE(base::equalWords(a.data(), b.data(), n)) << i;
            b[i] = 7;
        }
    }
}

TEST(Words, EqualWordsComparesPointersFirst) {
    uint32_t words[2] = {1, 2};
    // Equal pointers give true at once, so a length of 1000 reads nothing.
    EXPECT_TRUE(base::equalWords(words, words, 1000));  // never reads past the array
    // A null and a non-null pointer are unequal even with no words to compare.
    EXPECT_FALSE(base::equalWords(words, nullptr, 0));
    EXPECT_FALSE(base::equalWords(nullptr, words, 2));
    EXPECT_TRUE(base::equalWords(static_cast<const uint32_t*>(nullptr), nullptr, 2));
}

TEST(Words, SortWordsIsUnsignedAndMatchesStdSort) {
    uint32_t mixed[] = {0xffffffffu, 1, 0x80000000u, 0};
    base::sortWords(mixed, 4);
    EXPECT_EQ(std::vector<uint32_t>(mixed, mixed + 4),
              (std::vector<uint32_t>{0, 1, 0x80000000u, 0xffffffffu}));

    std::srand(7);
    for (uint32_t n = 0; n < 60; ++n) {
        std::vector<uint32_t> words(n);
        // Few distinct values, so that runs of equal words meet the pivot.
        for (auto& w : words) w = static_cast<uint32_t>(std::rand() % 5) * 0x40000000u;
        std::vector<uint32_t> expected = words;
        std::sort(expected.begin(), expected.end());
        base::sortWords(words.data(), n);
        EXPECT_EQ(words, expected) << n;
    }
}

}  // namespace
