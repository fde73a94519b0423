/*
 * Builds and checks index tables, which give each set element of a bit table its rank, and fills
 * bit tables randomly or packs their elements below a position. Each walk runs from low elements
 * to high, except packBitsBelow's refill, which runs downward.
 */
#include "base/bit_table.h"

#include <bit>
#include <cstdlib>

#include "base/words.h"

namespace base {

uint32_t bitsToIndexTable(const uint32_t* bits, uint32_t nWords, uint32_t* indexTable) {
    uint32_t rank = 0;
    for (uint32_t w = 0; w < nWords; ++w, indexTable += 32) {
        uint32_t word = bits[w];
        // The loop stops once the shifted word is zero, so clear high bits cost nothing. Example:
        // one word 0b1010 writes entry 1 = 0 and entry 3 = 1, and returns 2.
        for (uint32_t b = 0; word != 0; ++b, word >>= 1) {
            if (word & 1u) indexTable[b] = rank++;
        }
    }
    return rank;
}

bool checkIndexTable(const uint32_t* bits, uint32_t nWords, const uint32_t* indexTable,
                     uint32_t count) {
    uint32_t rank = 0;
    // The bound is 64-bit so that 32 * nWords cannot wrap; rank advances only on set elements,
    // because && skips the comparison otherwise.
    for (uint64_t k = 0; k < 32 * uint64_t{nWords}; ++k) {
        if (testBit(bits, k) && indexTable[k] != rank++) return false;
    }
    return rank == count;
}

void randomBitTable(uint32_t* bits, uint32_t nWords, uint32_t k, uint32_t forced) {
    if (k == 0) {
        fillWords(bits, nWords, 0);
        return;
    }
    uint32_t needed = k;
    for (uint32_t w = 0; w < nWords; ++w) {
        uint32_t word = static_cast<uint32_t>(std::rand()) | forced;
        while (static_cast<uint32_t>(std::popcount(word)) > needed) word &= ~std::bit_floor(word);
        bits[w] = word;
        needed -= static_cast<uint32_t>(std::popcount(word));
    }
    for (uint64_t element = 0; needed > 0 && element < 32 * uint64_t{nWords}; ++element) {
        if (!testBit(bits, element)) {
            setBit(bits, element);
            --needed;
        }
    }
}

void packBitsBelow(uint32_t* bits, uint32_t nWords, uint32_t position) {
    if (position >= 32 * uint64_t{nWords}) return;
    const uint32_t first = position / 32;
    const uint32_t high = ~0u << (position % 32);
    uint32_t taken = static_cast<uint32_t>(std::popcount(bits[first] & high));
    bits[first] &= ~high;
    for (uint32_t w = first + 1; w < nWords; ++w) {
        taken += static_cast<uint32_t>(std::popcount(bits[w]));
        bits[w] = 0;
    }
    // The test comes before the step down, so position - 1 is tried first and element 0 last.
    // Example: elements 0, 2, 4, 5 with position 4: elements 4 and 5 are cleared (taken = 2), then
    // 3 and 1 are set, which leaves elements 0 to 3.
    for (uint32_t element = position; taken > 0 && element-- > 0;) {
        if (!testBit(bits, element)) {
            setBit(bits, element);
            --taken;
        }
    }
}

void fillRandom(uint32_t* words, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) words[i] = static_cast<uint32_t>(std::rand());
}

}  // namespace base
