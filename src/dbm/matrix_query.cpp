/*
 * Answers read-only questions about difference bound matrices: inclusion and ordering of two
 * zones, overlap, tightness and emptiness checks, recognisers of fixed matrix shapes, point
 * membership and a mask of bound sizes. The two-matrix comparisons walk the flat row-major array
 * from index 1 to lastCompared, while the other tests go row by row through row(). No function
 * writes its inputs or keeps state, so they may be called in any order.
 */
#include "dbm/matrix_query.h"

#include <cfloat>
#include <cstddef>

#include "dbm/detail/matrix_rows.h"

namespace dbm::matrix {

namespace {

// Index of the last entry that comparisons look at.
size_t lastCompared(uint32_t n) {
    // One before the final index n*n-1, so loops from 1 to this value skip [0][0] and [n-1][n-1];
    // for n = 3 the entries 1 to 7 of 0 to 8 are compared.
    return static_cast<size_t>(n) * n - 2;
}

uint32_t magnitude(raw_bound_t b) {
    // The complement maps a negative raw onto a non-negative one, -1 to 0 and -6 to 5, and unlike
    // negation it cannot overflow on the smallest int32.
    return static_cast<uint32_t>(b >= 0 ? b : ~b);
}

}  // namespace

bool includedIn(const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    if (n <= 1 || a == b) return true;
    const size_t last = lastCompared(n);
    for (size_t k = 1; k <= last; ++k) {
        if (a[k] > b[k]) return false;
    }
    return true;
}

relation_t compare(const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    if (n <= 1 || a == b) return Equal;
    const size_t last = lastCompared(n);
    size_t k = 1;
    while (k <= last && a[k] == b[k]) ++k;
    if (k > last) return Equal;
    if (a[k] > b[k]) {
        for (++k; k <= last; ++k) {
            if (a[k] < b[k]) return Different;
        }
        return Superset;
    }
    for (++k; k <= last; ++k) {
        if (a[k] > b[k]) return Different;
    }
    return Subset;
}

bool overlaps(const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            raw_bound_t aij = row(a, n, i)[j];
            raw_bound_t bij = row(b, n, i)[j];
            if (aij != rawInfinity && contradicts(aij, row(b, n, j)[i])) return false;
            if (bij != rawInfinity && contradicts(bij, row(a, n, j)[i])) return false;
        }
    }
    return true;
}

bool isTight(const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            raw_bound_t dji = row(d, n, j)[i];
            // Checks d[j][k] <= d[j][i] + d[i][k] for every triple, O(n^3); an infinite term is
            // skipped, so addFinite only ever adds finite bounds.
            if (dji == rawInfinity) continue;
            for (uint32_t k = 0; k < n; ++k) {
                if (rowI[k] != rawInfinity && row(d, n, j)[k] > addFinite(dji, rowI[k])) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool hasNegativeCycle(const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (row(d, n, i)[i] < rawLeZero) return true;
    }
    return false;
}

bool diagonalNonPositive(const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (row(d, n, i)[i] > rawLeZero) return false;
    }
    return true;
}

bool isWellFormed(const raw_bound_t* d, uint32_t n) {
    for (uint32_t j = 0; j < n; ++j) {
        // Row 0 bounds 0 - x_j, so an entry above <=0 would admit a negative clock; this cheap
        // pass runs before the cubic tightness test.
        if (d[j] > rawLeZero) return false;
    }
    return !hasNegativeCycle(d, n) && isTight(d, n);
}

bool isUnconstrained(const raw_bound_t* d, uint32_t n) {
    for (uint32_t j = 0; j < n; ++j) {
        if (d[j] != rawLeZero) return false;
    }
    return onlyRowZeroConstrained(d, n);
}

bool onlyRowZeroConstrained(const raw_bound_t* d, uint32_t n) {
    if (d[0] != rawLeZero) return false;
    for (uint32_t i = 1; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            if (rowI[j] != (i == j ? rawLeZero : rawInfinity)) return false;
        }
    }
    return true;
}

bool noClockBoundedAbove(const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 1; i < n; ++i) {
        if (row(d, n, i)[0] != rawInfinity) return false;
    }
    return true;
}

uint32_t firstLowerBoundChange(const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 1; j < n; ++j) {
            // j is at least 1, so j << 16 makes every encoded entry nonzero and distinct from the
            // 0 that means none.
            if (j != i && rowI[j] != rowI[0]) return i + (j << 16);
        }
    }
    return 0;
}

bool holdsIntegerPoint(const int32_t* point, const raw_bound_t* d, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            // Widened so the difference of two int32 values cannot overflow. 2 * difference + 1 is
            // the raw form of <=difference (bit 0 set meaning non-strict, as weakenRow uses it):
            // for difference 3 the entry must be at least 7, so <=3 passes and <3, raw 6, fails.
            int64_t difference = int64_t{point[i]} - point[j];
            if (rowI[j] < 2 * difference + 1) return false;
        }
    }
    return true;
}

bool holdsRealPoint(const double* point, const raw_bound_t* d, uint32_t n) {
    // Kept in single precision on purpose: the margin is the float nearest to
    // ten double epsilons.
    constexpr float tolerance = 10 * DBL_EPSILON;
    for (uint32_t i = 0; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            double excess = point[i] - point[j] - boundValue(rowI[j]);
            if (excess > (isStrict(rowI[j]) ? -tolerance : tolerance)) return false;
        }
    }
    return true;
}

uint32_t boundMagnitudeMask(const raw_bound_t* d, uint32_t n) {
    const size_t size = static_cast<size_t>(n) * n;
    uint32_t mask = 0;
    // Steps by two and stops once k + 1 reaches n*n, which drops the last entry when n*n is odd.
    for (size_t k = 0; k + 1 < size; k += 2) {
        if (d[k] != rawInfinity) mask |= magnitude(d[k]);
        if (d[k + 1] != rawInfinity) mask |= magnitude(d[k + 1]);
    }
    return mask;
}

}  // namespace dbm::matrix
