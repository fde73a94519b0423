#pragma once
// The minimal constraint graph of a closed, non-empty matrix: the fewest
// entries whose closure gives back the whole matrix. It is a bit matrix of
// n*n bits (minimalGraphWords(n) words), bit i*n + j set when entry [i][j] is
// kept. The zone encodings store it, and the server writes a zone to its
// client as the kept entries, so the exact set marked here is part of the
// protocol and must not change.
//
// Clocks at a fixed distance from each other form a class, led by its lowest
// clock; between classes the graph keeps the leaders' entries that no third
// leader implies, inside a class the cycle through its members in ascending
// order. With two clocks [0][1] is always kept and [1][0] when finite; with
// fewer, nothing.

#include <bit>
#include <cstdint>

#include "base/bit_table.h"
#include "base/scratch_array.h"
#include "dbm/bound.h"

namespace dbm::matrix {

constexpr uint32_t minimalGraphWords(uint32_t n) {
    return static_cast<uint32_t>((uint64_t{n} * n + 31) / 32);
}

// Room for the minimal graph of dimension n within one call; up to 90
// clocks it stays on the stack.
class GraphBits : public base::ScratchWords<256> {
public:
    explicit GraphBits(uint32_t n) : base::ScratchWords<256>(minimalGraphWords(n)) {}
};

// Clears the bit matrix, marks the graph of d and returns the number of kept
// entries. For n = 0 the (empty) bit matrix is not written.
uint32_t markMinimalGraph(const raw_bound_t* d, uint32_t n, uint32_t* bits);

// Unmarks the lower bounds [0][j] (j >= 1) that are <=0, which every zone
// holds since clocks are non-negative, and returns the reduced count.
uint32_t unmarkImpliedLowerBounds(const raw_bound_t* d, uint32_t n, uint32_t* bits, uint32_t count);

// For the first count marked entries in row-major order writes i + (j << 16)
// into out.
void listMarkedConstraints(const uint32_t* bits, uint32_t count, uint32_t* out, uint32_t n);

// i * n + j stays below 2^32 for any 16-bit dimension.
inline bool isMarked(const uint32_t* bits, uint32_t n, uint32_t i, uint32_t j) {
    return base::testBit(bits, i * n + j);
}

// Calls f(i, j) for the marked entries in row-major order, at most count of
// them, while f answers true; answers false when f stopped it.
template <typename F>
bool forEachMarked(const uint32_t* bits, uint32_t n, uint32_t count, F f) {
    for (uint32_t w = 0; count > 0; ++w) {
        for (uint32_t word = bits[w]; word != 0 && count > 0; word &= word - 1, --count) {
            const uint32_t k = 32 * w + static_cast<uint32_t>(std::countr_zero(word));
            if (!f(k / n, k % n)) return false;
        }
    }
    return true;
}

}  // namespace dbm::matrix
