#pragma once
// Bit sets of clocks as the matrix operations pass them: bit tables
// (base/bit_table.h) of (n + 31) div 32 words for dimension n, clock k being
// element k. Zones have at most maxDimension clocks, which bounds the scratch
// sets kept on the stack.

#include <bit>
#include <cstdint>

namespace dbm {

inline constexpr uint32_t maxDimension = 32767;

constexpr uint32_t clockSetWords(uint32_t n) {
    return (n + 31) / 32;
}

inline constexpr uint32_t maxClockSetWords = clockSetWords(maxDimension);

// The number of clocks in a set of `words` words.
inline uint32_t countClocks(const uint32_t* bits, uint32_t words) {
    uint32_t n = 0;
    for (uint32_t w = 0; w < words; ++w) n += static_cast<uint32_t>(std::popcount(bits[w]));
    return n;
}

}  // namespace dbm
