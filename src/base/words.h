#pragma once
// Operations on arrays of 32-bit words, given as a pointer and a count n of
// words; every operation accepts n = 0. These run inside every zone
// operation, so they stay plain loops over the words (the n mod 8 leading
// words, then blocks of eight). The signed forms take the zone library's
// bounds and state vectors as they are.

#include <cstdint>

namespace base {

// Stores value into the n words; returns the address just behind them.
uint32_t* fillWords(uint32_t* words, uint32_t n, uint32_t value);

// Copies n words; the two ranges must not overlap.
void copyWords(uint32_t* destination, const uint32_t* source, uint32_t n);

// 0 exactly when all n words equal value, otherwise some non-zero word.
uint32_t diffWithValue(const uint32_t* words, uint32_t n, uint32_t value);

// True when both arrays hold the same n words. Equal pointers are equal
// without reading the words; a null pointer equals no other pointer, even
// for n = 0.
bool equalWords(const uint32_t* a, const uint32_t* b, uint32_t n);

// Sorts the n words in place into ascending unsigned order.
void sortWords(uint32_t* words, uint32_t n);

inline int32_t* fillWords(int32_t* words, uint32_t n, int32_t value) {
    return reinterpret_cast<int32_t*>(
        fillWords(reinterpret_cast<uint32_t*>(words), n, static_cast<uint32_t>(value)));
}

inline void copyWords(int32_t* destination, const int32_t* source, uint32_t n) {
    copyWords(reinterpret_cast<uint32_t*>(destination), reinterpret_cast<const uint32_t*>(source),
              n);
}

inline uint32_t diffWithValue(const int32_t* words, uint32_t n, int32_t value) {
    return diffWithValue(reinterpret_cast<const uint32_t*>(words), n, static_cast<uint32_t>(value));
}

inline bool equalWords(const int32_t* a, const int32_t* b, uint32_t n) {
    return equalWords(reinterpret_cast<const uint32_t*>(a), reinterpret_cast<const uint32_t*>(b),
                      n);
}

}  // namespace base
