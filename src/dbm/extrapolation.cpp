#include "dbm/extrapolation.h"

#include <algorithm>
#include <cstddef>

#include "base/bit_table.h"
#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/clock_set.h"
#include "dbm/detail/bound_blocks.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/matrix_closure.h"

namespace dbm::matrix {

namespace {

// The lower bound x > c for a clock whose lower bound lies beyond its constant
// c; a clock without a constant only keeps x >= 0.
raw_bound_t widenedLowerBound(int32_t c) {
    return c >= 0 ? lessThan(-c) : rawLeZero;
}

// value(b) < -c: the bound b on x_i - x_j requires x_j above c.
bool below(raw_bound_t b, int32_t c) {
    return boundValue(b) < -c;
}

using ClockSetWords = base::ScratchWords<8>;

// Drops the bounds of row i (n >= 4 entries) above the lower constant
// limit and those in the dropped columns (mask -1), the diagonal kept;
// answers whether a finite bound went.
bool dropBeyond(raw_bound_t* rowI, const raw_bound_t* droppedColumn, uint32_t n, uint32_t i,
                int32_t limit) {
    const BoundBlock infinite = splatBlock(rawInfinity), lanes = {0, 1, 2, 3};
    const BoundBlock diagonal = splatBlock(static_cast<raw_bound_t>(i));
    BoundBlock lost = {0, 0, 0, 0};
    writeBlocks(rowI, n, [&](uint32_t j) {
        const BoundBlock b = loadBlock(rowI + j);
        const BoundBlock gone = (((b >> 1) > limit) | loadBlock(droppedColumn + j)) &
                                (lanes + static_cast<raw_bound_t>(j) != diagonal);
        lost |= gone & (b != infinite);
        return selectBlock(gone, infinite, b);
    });
    return (lost[0] | lost[1] | lost[2] | lost[3]) != 0;
}

// Floyd-Warshall through the clocks with a constant, lowering only the rows
// of the clock set: any other row must already equal its closure, which a
// closed matrix keeps for every entry that extrapolation did not raise.
void tightenRowsThroughBounded(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u,
                               const uint32_t* rows) {
    bool outside = false;
    for (uint32_t k = 0; k < n; ++k) {
        if (l[k] == noBound && u[k] == noBound) continue;
        // A middle clock that bounds nothing but itself (its upper bounds
        // dropped by its lower constant) lowers no entry.
        const raw_bound_t* boundsK = row(d, n, k);
        uint32_t finite = 0;
        for (uint32_t j = 0; j < n; ++j) finite += boundsK[j] != rawInfinity;
        if (finite <= 1) continue;
        const MiddleRow rowK = middleRow(boundsK, n);
        for (uint32_t r = 0; r < n; ++r) {
            raw_bound_t* rowR = row(d, n, r);
            if (r != k && rowR[k] != rawInfinity && base::testBit(rows, r)) {
                outside |= relaxRow(rowR, rowR[k], rowK, n);
            }
        }
    }
    // The zone only grew, so it is not empty.
    if (outside) closeExactly(d, n);
}

}  // namespace

void abstractByLowerUpper(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u) {
    bool changed = false;
    for (uint32_t i = 1; i < n; ++i) {
        if (below(d[i], u[i])) {
            d[i] = widenedLowerBound(u[i]);
            changed |= u[i] != noBound;
        }
    }
    for (uint32_t i = 1; i < n; ++i) {
        raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i) continue;
            if (u[j] == noBound) {
                // Nothing bounds x_j from above but x_j >= 0.
                rowI[j] = rowI[0];
            } else if (rowI[j] != rawInfinity && boundValue(rowI[j]) > l[i]) {
                rowI[j] = rawInfinity;
                changed |= l[i] != noBound;
            } else if (below(rowI[j], u[j])) {
                rowI[j] = lessThan(-u[j]);
                changed = true;
            }
        }
    }
    if (changed) tightenThroughBounded(d, n, l, u);
}

void abstractByMaxima(raw_bound_t* d, uint32_t n, const int32_t* m) {
    abstractByLowerUpper(d, n, m, m);
}

void abstractByMaximaWithDifferences(raw_bound_t* d, uint32_t n, const int32_t* m) {
    if (n <= 1) return;
    bool changed = false;
    for (uint32_t i = 1; i < n; ++i) {
        raw_bound_t* rowI = row(d, n, i);
        if (below(d[i], m[i])) {
            // x_i lies beyond its constant: keep only its lower bound.
            rowI[0] = rawInfinity;
            d[i] = widenedLowerBound(m[i]);
            for (uint32_t j = 1; j < n; ++j) {
                if (j == i) continue;
                raw_bound_t& dji = row(d, n, j)[i];
                changed |= dji != rawInfinity;
                rowI[j] = rawInfinity;
                dji = rawInfinity;
            }
        } else {
            for (uint32_t j = 0; j < n; ++j) {
                if (j != i && rowI[j] != rawInfinity && boundValue(rowI[j]) > m[i]) {
                    rowI[j] = rawInfinity;
                    changed = true;
                }
            }
        }
    }
    if (changed) tightenThroughBounded(d, n, m, m);
}

void abstractByLowerUpperWithDifferences(raw_bound_t* d, uint32_t n, const int32_t* l,
                                         const int32_t* u) {
    if (n <= 1) return;
    // A column whose clock lies beyond its upper constant loses every bound
    // but the lower one; the mask keeps the row loops free of branches.
    base::ScratchArray<raw_bound_t, 256> droppedColumnWords(n);
    raw_bound_t* droppedColumn = droppedColumnWords.data();
    for (uint32_t j = 0; j < n; ++j) droppedColumn[j] = below(d[j], u[j]) ? -1 : 0;
    ClockSetWords rowWords(clockSetWords(n));
    uint32_t* changedRows = rowWords.data();
    base::fillWords(changedRows, clockSetWords(n), 0u);
    bool changed = false;
    for (uint32_t i = 1; i < n; ++i) {
        raw_bound_t* rowI = row(d, n, i);
        if (below(d[i], l[i])) {
            // Nothing bounds x_i from above any more, and nothing is implied
            // through an unbounded row.
            const raw_bound_t diagonal = rowI[i];
            base::fillWords(rowI, n, rawInfinity);
            rowI[i] = diagonal;
            continue;
        }
        bool lost;
        if (n >= blockSize) {
            lost = dropBeyond(rowI, droppedColumn, n, i, l[i]);
        } else {
            // Padded to one block with entries that nothing drops.
            raw_bound_t padded[blockSize], paddedColumns[blockSize];
            std::fill_n(std::copy_n(rowI, n, padded), blockSize - n, rawInfinity);
            std::fill_n(std::copy_n(droppedColumn, n, paddedColumns), blockSize - n, 0);
            lost = dropBeyond(padded, paddedColumns, blockSize, i, l[i]);
            std::copy_n(padded, n, rowI);
        }
        if (lost) {
            base::setBit(changedRows, i);
            changed = true;
        }
    }
    for (uint32_t i = 1; i < n; ++i) {
        if (below(d[i], u[i])) d[i] = widenedLowerBound(u[i]);
    }
    // Only entries that were dropped can be implied again, and only through
    // rows that lost one: the others keep their closed values.
    if (changed) tightenRowsThroughBounded(d, n, l, u, changedRows);
}

void tightenThroughBounded(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u) {
    ClockSetWords rowWords(clockSetWords(n));
    base::fillWords(rowWords.data(), clockSetWords(n), ~0u);
    tightenRowsThroughBounded(d, n, l, u, rowWords.data());
}

}  // namespace dbm::matrix
