/*
 * Applies delay and clock-assignment updates in place to a closed matrix, each rewriting only the
 * rows and columns the update changes, so no general closure pass is needed afterwards. Row i
 * bounds x_i minus the other clocks and column i the others minus x_i, so assigning or shifting a
 * clock rebuilds its row and column from those of the reference clock or of another clock. The
 * weakening functions share firstStrictPath, which walks one row against one column to decide
 * whether a weakened entry stays strict.
 */
#include "dbm/matrix_update.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "dbm/bound_out_of_range.h"
#include "dbm/detail/matrix_rows.h"

namespace dbm::matrix {

namespace {

// The bound b of a difference whose clock moves by the value v; throws when
// it leaves the range.
raw_bound_t shifted(raw_bound_t b, int64_t v) {
    const int64_t s = shiftBound(b, v);
    if (b != rawInfinity && !isRawBoundInRange(s)) throw BoundOutOfRange();
    return static_cast<raw_bound_t>(s);
}

// A weakened entry stays strict when a path through some clock k reaches its
// value with a strict kept step: kept[k] plus the weakened fixed[k] (the raw sum
// with bit 0 of fixed[k] cleared keeps the strictness of kept[k]) lies below
// it. Returns the first such sum, else the weakened entry.
raw_bound_t firstStrictPath(raw_bound_t weakened, const raw_bound_t* kept, size_t keptStride,
                            const raw_bound_t* fixed, size_t fixedStride, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) {
        const raw_bound_t via = kept[k * keptStride];
        const raw_bound_t step = fixed[k * fixedStride];
        if (via == rawInfinity || step == rawInfinity) continue;
        // Closed: such a sum is never below the entry, so it fits.
        const int64_t s = int64_t{via} + (step & ~1);
        if (s < weakened) return static_cast<raw_bound_t>(s);
    }
    return weakened;
}

}  // namespace

void letTimePass(raw_bound_t* d, uint32_t n) {
    // [i][0] is the upper bound of x_i; differences between clocks keep their bounds.
    for (uint32_t i = 1; i < n; ++i) row(d, n, i)[0] = rawInfinity;
}

void pastOf(raw_bound_t* d, uint32_t n, uint32_t first) {
    for (uint32_t j = first; j < n; ++j) {
        // An entry of row 0 below <=0 is a positive lower bound on x_j; the others stay.
        if (d[j] < rawLeZero) d[j] = pastLowerBound(d, n, j);
    }
}

raw_bound_t pastLowerBound(const raw_bound_t* d, uint32_t n, uint32_t j) {
    raw_bound_t lowest = rawLeZero;
    // Starts from <=0 and includes the diagonal at i = j, so the result never lies above <=0.
    for (uint32_t i = 1; i < n; ++i) lowest = std::min(lowest, row(d, n, i)[j]);
    return lowest;
}

void setClock(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v) {
    raw_bound_t* rowX = row(d, n, x);
    // Row 0 and column 0 are written first because the loop derives all other entries of row x and
    // column x from them, the diagonal included at i = x.
    rowX[0] = lessEqual(v);
    d[x] = lessEqual(-v);
    // v in [0, maxBoundValue] keeps these sums in range.
    for (uint32_t i = 1; i < n; ++i) {
        rowX[i] = static_cast<raw_bound_t>(addBounds(rowX[0], d[i]));
        row(d, n, i)[x] = static_cast<raw_bound_t>(addBounds(row(d, n, i)[0], d[x]));
    }
}

void setClockToClock(raw_bound_t* d, uint32_t n, uint32_t x, uint32_t y) {
    if (x == y) return;
    raw_bound_t* rowX = row(d, n, x);
    const raw_bound_t* rowY = row(d, n, y);
    for (uint32_t i = 0; i < n; ++i) {
        if (i == x) continue;
        // At i = y this copies [y][y] into both [x][y] and [y][x], putting x and y at distance 0;
        // [x][x] is kept.
        rowX[i] = rowY[i];
        row(d, n, i)[x] = row(d, n, i)[y];
    }
}

void addToClock(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v) {
    if (v == 0) return;
    raw_bound_t* rowX = row(d, n, x);
    for (uint32_t i = 0; i < n; ++i) {
        if (i == x) continue;
        rowX[i] = shifted(rowX[i], v);
        // x - x_i grows by v and x_i - x shrinks by it; v is widened before negation so that -v
        // fits for the smallest int32.
        row(d, n, i)[x] = shifted(row(d, n, i)[x], -int64_t{v});
    }
}

void setClockToClockPlus(raw_bound_t* d, uint32_t n, uint32_t x, uint32_t y, int32_t v) {
    if (x == y) return addToClock(d, n, x, v);
    if (v == 0) return setClockToClock(d, n, x, y);
    raw_bound_t* rowX = row(d, n, x);
    const raw_bound_t* rowY = row(d, n, y);
    for (uint32_t i = 0; i < n; ++i) {
        if (i == x) continue;
        // At i = y both [x][y] and [y][x] come from [y][y], shifted by v and -v, which fixes the
        // distance of x from y.
        rowX[i] = shifted(rowY[i], v);
        row(d, n, i)[x] = shifted(row(d, n, i)[y], -int64_t{v});
    }
    rowX[x] = rawLeZero;
}

void releaseClock(raw_bound_t* d, uint32_t n, uint32_t x) {
    dropUpperBoundsOf(d, n, x);
    dropLowerBoundsOf(d, n, x);
}

void dropUpperBoundsOf(raw_bound_t* d, uint32_t n, uint32_t x) {
    raw_bound_t* rowX = row(d, n, x);
    std::fill(rowX, rowX + n, rawInfinity);
    rowX[x] = rawLeZero;
}

void dropLowerBoundsOf(raw_bound_t* d, uint32_t n, uint32_t x) {
    for (uint32_t i = 0; i < n; ++i) {
        // [i][x] = [i][0] bounds x_i - x as loosely as x_i alone, the most x >= 0 allows; [0][x]
        // becomes [0][0], keeping x >= 0.
        if (i != x) row(d, n, i)[x] = row(d, n, i)[0];
    }
}

void dropAllUpperBounds(raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i) dropUpperBoundsOf(d, n, i);
}

void dropAllLowerBounds(raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 1; j < n; ++j) {
            // Row 0 is included, so each [0][j] becomes [0][0] and every clock keeps only x_j >=
            // 0.
            if (j != i) rowI[j] = rowI[0];
        }
    }
}

void exchangeClocks(raw_bound_t* d, uint32_t n, uint32_t a, uint32_t b) {
    // Columns are swapped in every row before rows a and b are swapped whole, so the two diagonals
    // are exchanged as well.
    for (uint32_t r = 0; r < n; ++r) std::swap(row(d, n, r)[a], row(d, n, r)[b]);
    std::swap_ranges(row(d, n, a), row(d, n, a) + n, row(d, n, b));
}

void weakenColumn(raw_bound_t* d, uint32_t n, uint32_t x) {
    for (uint32_t r = 0; r < n; ++r) {
        raw_bound_t* rowR = row(d, n, r);
        if (rowR[x] == rawInfinity || !isStrict(rowR[x])) continue;
        // Setting bit 0 makes the bound non-strict; firstStrictPath then tries every path r to k
        // to x, row r as the kept step and column x (stride n) as the weakened one.
        rowR[x] |= 1;
        rowR[x] = firstStrictPath(rowR[x], rowR, 1, d + x, n, n);
    }
}

void weakenRow(raw_bound_t* d, uint32_t n, uint32_t x) {
    raw_bound_t* rowX = row(d, n, x);
    for (uint32_t c = 0; c < n; ++c) {
        if (rowX[c] == rawInfinity || !isStrict(rowX[c])) continue;
        rowX[c] |= 1;
        // The path is x to k to c: column c (stride n) is the kept step and row x the weakened
        // one.
        rowX[c] = firstStrictPath(rowX[c], d + c, n, rowX, 1, n);
    }
}

void weakenAll(raw_bound_t* d, uint32_t n) {
    const size_t size = static_cast<size_t>(n) * n;
    for (size_t k = 1; k < size; ++k) d[k] = weaken(d[k]);
}

void setUnconstrained(raw_bound_t* d, uint32_t n) {
    std::fill(d, d + static_cast<size_t>(n) * n, rawInfinity);
    // After everything is made infinite, row 0 becomes <=0 (each clock non-negative) and then each
    // diagonal <=0.
    std::fill(d, d + n, rawLeZero);
    for (uint32_t i = 1; i < n; ++i) row(d, n, i)[i] = rawLeZero;
}

void hullInto(raw_bound_t* d, const raw_bound_t* e, uint32_t n) {
    if (n <= 1) return;
    const size_t last = static_cast<size_t>(n) * n - 1;
    // Covers indices 1 to n*n-2, the entries the comparisons in matrix_query look at.
    for (size_t k = 1; k < last; ++k) d[k] = std::max(d[k], e[k]);
}

}  // namespace dbm::matrix
