#pragma once
// Bit tables: an array of nWords 32-bit words standing for a set of the
// integers 0 to 32 * nWords - 1, element k being bit k % 32 (bit 0 the least
// significant) of word k / 32. Clock sets, minimal constraint graphs and the
// clocks a constraint touches are bit tables.
//
// The index table of a bit table has one entry per possible element; entry k
// of a set element holds its rank among the set elements (0 for the lowest).
// Entries of elements outside the set are neither written nor read.
//
// Single elements are tested, set and cleared with testBit, setBit and
// clearBit; every bit table of the program goes through them.
//
// The random fillers draw from the runtime library's rand() and leave its
// seeding to the program.

#include <cstdint>

namespace base {

inline bool testBit(const uint32_t* bits, uint64_t element) {
    return (bits[element / 32] >> (element % 32) & 1u) != 0;
}
inline void setBit(uint32_t* bits, uint64_t element) {
    bits[element / 32] |= 1u << (element % 32);
}
inline void clearBit(uint32_t* bits, uint64_t element) {
    bits[element / 32] &= ~(1u << (element % 32));
}

// Writes the index table and returns the number of set elements.
uint32_t bitsToIndexTable(const uint32_t* bits, uint32_t nWords, uint32_t* indexTable);

// True when every set element's entry holds its rank and there are exactly
// count set elements.
bool checkIndexTable(const uint32_t* bits, uint32_t nWords, const uint32_t* indexTable,
                     uint32_t count);

// Fills the table with random bits so that exactly k are set (all of them
// when k exceeds the table). Each word starts as rand() | forced; its
// highest set bits are cleared while it holds more than are still needed,
// and bits still missing after the last word are set from element 0 upward.
void randomBitTable(uint32_t* bits, uint32_t nWords, uint32_t k, uint32_t forced);

// Clears every set element at or above position and sets as many clear
// elements as possible just below it, nearest first; those that find no
// place are lost. A position outside the table changes nothing.
void packBitsBelow(uint32_t* bits, uint32_t nWords, uint32_t position);

// Stores a value of rand() into each of the n words.
void fillRandom(uint32_t* words, uint32_t n);

}  // namespace base
