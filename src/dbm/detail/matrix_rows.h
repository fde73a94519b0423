#pragma once
// Row access and the step every closing operation is made of: lowering the
// entries of one row along paths through one middle clock. Shared by the
// matrix algorithms; matrices are laid out as dbm/matrix_closure.h says.
//
// Sums are exact and only bounds in range are stored. Where the least and
// the largest entry of the middle row keep every sum of a row in range (the
// common case) a row of four clocks or more is relaxed in 32-bit blocks
// (dbm/detail/bound_blocks.h); otherwise one by one in 64 bits, where a sum
// below the range is stored as rawMinBound, and a finite sum at or above
// rawInfinity is not stored where the entry is infinite. Both
// entries stay bounds that the zone implies, so the matrix still holds the
// same zone, but it may then not be closed. The step says so, and the closing
// operation leaves the decision to matrix::closeExactly: the zone is empty,
// its closure is out of range, or a later middle clock gave a bound in range.

#include <algorithm>
#include <cstddef>

#include "dbm/bound.h"
#include "dbm/detail/bound_blocks.h"

namespace dbm::matrix {

inline raw_bound_t* row(raw_bound_t* d, uint32_t n, uint32_t i) {
    return d + static_cast<size_t>(i) * n;
}

inline const raw_bound_t* row(const raw_bound_t* d, uint32_t n, uint32_t i) {
    return d + static_cast<size_t>(i) * n;
}

// entry = min(entry, sum) for the exact sum of two finite bounds in range;
// true when the sum left the range as above.
inline bool lowerToSum(raw_bound_t& entry, int64_t sum) {
    const raw_bound_t current = entry;
    const bool outside = (sum < rawMinBound) | ((sum >= rawInfinity) & (current == rawInfinity));
    const int64_t lowered = std::max<int64_t>(sum, rawMinBound);
    entry = lowered < current ? static_cast<raw_bound_t>(lowered) : current;
    return outside;
}

// The row of a middle clock with its least and largest finite entry (least
// above largest when there is none), which tell relaxRow whether a row's
// sums all stay in range. The row must not change while it is used.
struct MiddleRow {
    const raw_bound_t* bounds;
    int64_t least;
    int64_t largest;
};

inline MiddleRow middleRow(const raw_bound_t* bounds, uint32_t n) {
    // Branch-free: infinity is the largest word, so it never is the least
    // but when alone.
    raw_bound_t least = rawInfinity, largest = rawMinBound - 1;
    for (uint32_t j = 0; j < n; ++j) {
        least = std::min(least, bounds[j]);
        largest = std::max(largest, bounds[j] == rawInfinity ? rawMinBound - 1 : bounds[j]);
    }
    return {bounds, least, largest};
}

// row[j] = min(row[j], toMiddle + fromMiddle[j]) for every j with fromMiddle[j]
// finite; toMiddle (the row's bound to the middle clock) must be finite.
// True when some sum left the range.
inline bool relaxRow(raw_bound_t* row, raw_bound_t toMiddle, const MiddleRow& middle, uint32_t n) {
    const raw_bound_t* fromMiddle = middle.bounds;
    if (n >= blockSize && toMiddle + middle.least - 1 >= rawMinBound &&
        toMiddle + middle.largest < rawInfinity) {
        // Every finite sum lies in range: the common case, in 32 bits and
        // without branches (the sum of an infinite step wraps, unused).
        const BoundBlock t = splatBlock(toMiddle), infinite = splatBlock(rawInfinity);
        writeBlocks(row, n, [=](uint32_t j) {
            const BoundBlock from = loadBlock(fromMiddle + j), entry = loadBlock(row + j);
            const BoundBlock sum = wrappedSumBlock(t, from);
            return selectBlock((sum < entry) & (from != infinite), sum, entry);
        });
        return false;
    }
    bool outside = false;
    for (uint32_t j = 0; j < n; ++j) {
        if (fromMiddle[j] != rawInfinity) {
            outside |= lowerToSum(row[j], addFinite(toMiddle, fromMiddle[j]));
        }
    }
    return outside;
}

}  // namespace dbm::matrix
