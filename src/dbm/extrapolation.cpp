#include "dbm/extrapolation.h"

#include <cstddef>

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
    bool changed = false;
    for (uint32_t i = 1; i < n; ++i) {
        raw_bound_t* rowI = row(d, n, i);
        const bool beyond = below(d[i], l[i]);
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i) continue;
            if (beyond) {
                rowI[j] = rawInfinity;
            } else if (boundValue(rowI[j]) > l[i] || below(d[j], u[j])) {
                changed |= rowI[j] != rawInfinity;
                rowI[j] = rawInfinity;
            }
        }
    }
    for (uint32_t i = 1; i < n; ++i) {
        if (below(d[i], u[i])) d[i] = widenedLowerBound(u[i]);
    }
    if (changed) tightenThroughBounded(d, n, l, u);
}

void tightenThroughBounded(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u) {
    bool outside = false;
    for (uint32_t k = 0; k < n; ++k) {
        if (l[k] == noBound && u[k] == noBound) continue;
        const MiddleRow rowK = middleRow(row(d, n, k), n);
        for (uint32_t r = 0; r < n; ++r) {
            raw_bound_t* rowR = row(d, n, r);
            if (r != k && rowR[k] != rawInfinity) outside |= relaxRow(rowR, rowR[k], rowK, n);
        }
    }
    // The zone only grew, so it is not empty.
    if (outside) closeExactly(d, n);
}

}  // namespace dbm::matrix
