#pragma once
// Read-only tests on difference bound matrices (layout as in
// dbm/matrix_closure.h). Comparisons of two matrices expect closed, non-empty
// matrices of the same dimension and skip the entries [0][0] and [n-1][n-1],
// which are <=0 in every such matrix.

#include <cstdint>

#include "dbm/bound.h"
#include "dbm/relation.h"

namespace dbm::matrix {

// a lies within b.
bool includedIn(const raw_bound_t* a, const raw_bound_t* b, uint32_t n);
// The relation of a to b, in one pass.
relation_t compare(const raw_bound_t* a, const raw_bound_t* b, uint32_t n);
// False when a bound of one matrix contradicts the opposite bound of the other.
bool overlaps(const raw_bound_t* a, const raw_bound_t* b, uint32_t n);

// No entry can be lowered through a middle clock.
bool isTight(const raw_bound_t* d, uint32_t n);
// Some diagonal entry lies below <=0.
bool hasNegativeCycle(const raw_bound_t* d, uint32_t n);
// No diagonal entry lies above <=0.
bool diagonalNonPositive(const raw_bound_t* d, uint32_t n);
// Tight, no negative cycle, and every clock non-negative.
bool isWellFormed(const raw_bound_t* d, uint32_t n);
bool isUnconstrained(const raw_bound_t* d, uint32_t n);
// [0][0] is <=0 and rows 1..n-1 hold no bound; row 0 may hold anything.
bool onlyRowZeroConstrained(const raw_bound_t* d, uint32_t n);
// No clock has an upper bound.
bool noClockBoundedAbove(const raw_bound_t* d, uint32_t n);
// The first entry (row-major, j >= 1, j != i) that dropAllLowerBounds would
// change, as i + (j << 16); 0 when there is none.
uint32_t firstLowerBoundChange(const raw_bound_t* d, uint32_t n);

// point holds n clock values, point[0] for the reference clock.
bool holdsIntegerPoint(const int32_t* point, const raw_bound_t* d, uint32_t n);
// As above for real values, with a tolerance of ten double epsilons: a point
// must lie that far inside a strict bound and may lie that far outside a
// non-strict one.
bool holdsRealPoint(const double* point, const raw_bound_t* d, uint32_t n);

// OR of the magnitudes of the finite entries (raw for raw >= 0, ~raw below),
// taken in pairs: for odd n*n the last entry is left out. Tells whether the
// bounds fit in fewer bits.
uint32_t boundMagnitudeMask(const raw_bound_t* d, uint32_t n);

}  // namespace dbm::matrix
