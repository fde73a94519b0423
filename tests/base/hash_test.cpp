#include "base/hash.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<uint32_t> oneTo(uint32_t n) {
    std::vector<uint32_t> words(n);
    std::iota(words.begin(), words.end(), 1u);
    return words;
}

TEST(Hash, WordHashVectors) {
    struct Case {
        uint32_t n;
        uint32_t expected;
    };
    // Five words split into two groups and pin that the last group is mixed
    // first; nine words take exactly one loop turn and no tail.
    const Case cases[] = {{1, 0xaf93dea3u}, {3, 0x7c2ba399u}, {4, 0x79ae3e94u},  {5, 0x006cf368u},
                          {8, 0x28f4831au}, {9, 0x3994fdf1u}, {10, 0x2bbf4906u}, {17, 0xbcfa71eau}};
    for (const Case& c : cases) {
        const std::vector<uint32_t> words = oneTo(c.n);
        EXPECT_EQ(base::hashWords(words.data(), c.n, 0), c.expected) << c.n;
    }
    EXPECT_EQ(base::hashWords(static_cast<const uint32_t*>(nullptr), 0, 0x1234u), 0x1234u);
}

TEST(Hash, EmptyInputsReturnTheSeed) {
    EXPECT_EQ(base::hashShorts(nullptr, 0, 42), 42u);
    EXPECT_EQ(base::hashBytes(nullptr, 0, 42), 42u);
}

// Every unit of the input, tail pieces included, must reach the hash.
TEST(Hash, EveryUnitCounts) {
    for (uint32_t n = 1; n <= 25; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> bytes(n, 0x5a);
        std::vector<uint16_t> units(n, 0x5a5a);
        std::vector<uint32_t> words(n, 0x5a5a5a5a);
        const uint32_t byteHash = base::hashBytes(bytes.data(), n, 3);
        const uint32_t unitHash = base::hashShorts(units.data(), n, 3);
        const uint32_t wordHash = base::hashWords(words.data(), n, 3);
        for (uint32_t i = 0; i < n; ++i) {
            bytes[i] ^= 1;
            units[i] ^= 0x100;
            words[i] ^= 0x10000;
            EXPECT_NE(base::hashBytes(bytes.data(), n, 3), byteHash) << i;
            EXPECT_NE(base::hashShorts(units.data(), n, 3), unitHash) << i;
            EXPECT_NE(base::hashWords(words.data(), n, 3), wordHash) << i;
            bytes[i] ^= 1;
            units[i] ^= 0x100;
            words[i] ^= 0x10000;
        }
    }
}

}  // namespace
