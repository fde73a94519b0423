#pragma once
// Delay and clock updates on difference bound matrices (layout as in
// dbm/matrix_closure.h). Each takes a closed, non-empty matrix and leaves it
// closed, except weakenAll, which closes nothing. setClock takes v in [0,
// maxBoundValue] (unchecked); addToClock and setClockToClockPlus take any v
// and throw BoundOutOfRange, the matrix then holding no zone, when a shifted
// bound leaves the range (dbm/bound.h). Nothing allocates.

#include "dbm/bound.h"

namespace dbm::matrix {

// Future: the upper bounds of all clocks are dropped.
void letTimePass(raw_bound_t* d, uint32_t n);
// Past: the positive lower bounds of clocks first..n-1 are removed.
void pastOf(raw_bound_t* d, uint32_t n, uint32_t first);
// The entry [0][j] that pastOf gives a clock j with a positive lower bound:
// the smallest of <=0 and the bounds of the other clocks minus x_j.
raw_bound_t pastLowerBound(const raw_bound_t* d, uint32_t n, uint32_t j);

// x := v.
void setClock(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v);
// x := y (nothing for x = y).
void setClockToClock(raw_bound_t* d, uint32_t n, uint32_t x, uint32_t y);
// x := x + v.
void addToClock(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v);
// x := y + v.
void setClockToClockPlus(raw_bound_t* d, uint32_t n, uint32_t x, uint32_t y, int32_t v);
// x loses every constraint but x >= 0.
void releaseClock(raw_bound_t* d, uint32_t n, uint32_t x);

// Row x becomes infinite but its diagonal.
void dropUpperBoundsOf(raw_bound_t* d, uint32_t n, uint32_t x);
// Column x becomes a copy of column 0 (but the diagonal).
void dropLowerBoundsOf(raw_bound_t* d, uint32_t n, uint32_t x);
// Rows 1..n-1 become infinite but their diagonal; row 0 stays.
void dropAllUpperBounds(raw_bound_t* d, uint32_t n);
// Every column j >= 1 becomes a copy of column 0 (but the diagonal).
void dropAllLowerBounds(raw_bound_t* d, uint32_t n);
// Exchanges the clocks a and b.
void exchangeClocks(raw_bound_t* d, uint32_t n, uint32_t a, uint32_t b);

// Strict bounds of column x (row x) become non-strict, unless a path through a
// third clock keeps them strict.
void weakenColumn(raw_bound_t* d, uint32_t n, uint32_t x);
void weakenRow(raw_bound_t* d, uint32_t n, uint32_t x);
// Every strict finite bound becomes non-strict.
void weakenAll(raw_bound_t* d, uint32_t n);

// The zone without constraints: every clock >= 0.
void setUnconstrained(raw_bound_t* d, uint32_t n);
// d becomes the convex hull of d and e (entry-wise maximum, which stays
// closed); entries [0][0] and [n-1][n-1] are left alone.
void hullInto(raw_bound_t* d, const raw_bound_t* e, uint32_t n);

}  // namespace dbm::matrix
