/*
 * Every loop first handles the n mod 8 leading words one at a time, then whole blocks of eight.
 * diffWithValue and equalWords test their accumulated difference after the leading words and after
 * each block, so they stop at the first block with a mismatch. sortWords is a quicksort on signed
 * inclusive bounds that recurses into the left part and loops on the right.
 */
#include "base/words.h"

#include <cstddef>
#include <utility>

namespace base {

uint32_t* fillWords(uint32_t* words, uint32_t n, uint32_t value) {
    // For n = 19 this makes three single stores, then two blocks of eight.
    for (uint32_t i = n % 8; i > 0; --i) *words++ = value;
    for (uint32_t blocks = n / 8; blocks > 0; --blocks, words += 8) {
        for (int i = 0; i < 8; ++i) words[i] = value;
    }
    return words;
}

void copyWords(uint32_t* destination, const uint32_t* source, uint32_t n) {
    for (uint32_t i = n % 8; i > 0; --i) *destination++ = *source++;
    for (uint32_t blocks = n / 8; blocks > 0; --blocks, destination += 8, source += 8) {
        for (int i = 0; i < 8; ++i) destination[i] = source[i];
    }
}

uint32_t diffWithValue(const uint32_t* words, uint32_t n, uint32_t value) {
    uint32_t diff = 0;
    for (uint32_t i = n % 8; i > 0; --i) diff |= *words++ ^ value;
    if (diff != 0) return diff;
    for (uint32_t blocks = n / 8; blocks > 0; --blocks, words += 8) {
        for (int i = 0; i < 8; ++i) diff |= words[i] ^ value;
        if (diff != 0) return diff;
    }
    return 0;
}

bool equalWords(const uint32_t* a, const uint32_t* b, uint32_t n) {
    // This also covers two null pointers.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    uint32_t diff = 0;
    for (uint32_t i = n % 8; i > 0; --i) diff |= *a++ ^ *b++;
    if (diff != 0) return false;
    for (uint32_t blocks = n / 8; blocks > 0; --blocks, a += 8, b += 8) {
        for (int i = 0; i < 8; ++i) diff |= a[i] ^ b[i];
        if (diff != 0) return false;
    }
    return true;
}

namespace {

// Quicksort of the inclusive range [first, last]: the left part by
// recursion, the right part by iteration.
void sortRange(uint32_t* words, std::ptrdiff_t first, std::ptrdiff_t last) {
    while (first < last) {
        // A two-element range is ordered directly.
        if (last - first == 1) {
            if (words[first] > words[last]) std::swap(words[first], words[last]);
            return;
        }
        const uint32_t pivot = words[first + (last - first) / 2];
        std::ptrdiff_t i = first;
        std::ptrdiff_t j = last;
        while (i <= j) {
            while (words[i] < pivot) ++i;
            while (words[j] > pivot) --j;
            // This is a Hoare partition: when the loop ends, j < i, the words up to j are at most
            // pivot, and the words from i on are at least pivot.
            if (i <= j) std::swap(words[i++], words[j--]);
        }
        if (first < j) sortRange(words, first, j);
        first = i;
    }
}

}  // namespace

void sortWords(uint32_t* words, uint32_t n) {
    // n > 1 also keeps last from being -1.
    if (n > 1) sortRange(words, 0, static_cast<std::ptrdiff_t>(n) - 1);
}

}  // namespace base
