#pragma once
// Closing and constraining difference bound matrices.
//
// A matrix of dimension n is n*n raw bounds, row-major; entry [i][j] bounds
// x_i - x_j and clock 0 is the reference clock (always 0). Unless said
// otherwise inputs are closed and non-empty and stay closed, and their bounds
// and the constraints are in range (dbm/bound.h). A false result means the
// zone is empty; then the matrix holds no zone. Most operations also write
// rawEmptyMark into [0][0], but tightenThroughMarked, restrictBoundMarked and
// so restrictAll, restrictAllMapped, meetInto and meetWeakened may not:
// callers must use the result. One new bound is closed in O(n^2); several only
// through the clocks they touch.
//
// Every closing operation throws BoundOutOfRange (dbm/bound_out_of_range.h)
// when the zone is not empty but its closure needs a bound outside the range;
// the matrix then holds no zone. An empty zone is reported as empty, never as
// out of range. Nothing allocates, but closeExactly beyond 16 clocks, which
// the others reach only when a sum leaves the range.

#include "dbm/bound.h"

namespace dbm::matrix {

// Full closure.
bool tightenAll(raw_bound_t* d, uint32_t n);
// Re-closes a closed matrix after [i][j] was lowered to a bound that does not
// contradict [j][i]. Nothing to do below three clocks.
void tightenAfterBound(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j);
// Closure through the clocks of the bit set only; false without touching [0][0].
bool tightenThroughMarked(raw_bound_t* d, uint32_t n, const uint32_t* clocks);
// Closure through the single middle clock k.
bool tightenThroughClock(raw_bound_t* d, uint32_t n, uint32_t k);

// x_i - x_j bounded by b, closed again.
bool restrictBound(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b);
// Writes a tighter b into [i][j] without closing and marks i and j in the clock
// set; false when b contradicts [j][i] ([0][0] untouched).
bool restrictBoundMarked(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b,
                         uint32_t* clocks);
// All constraints at once; stops at the first contradiction.
bool restrictAll(raw_bound_t* d, uint32_t n, const clock_constraint_t* constraints, uint32_t count);
// As restrictAll; clock c of a constraint stands for clock table[c].
bool restrictAllMapped(raw_bound_t* d, uint32_t n, const uint32_t* table,
                       const clock_constraint_t* constraints, uint32_t count);
// x = v, for v in [0, maxBoundValue]. On failure also writes rawEmptyMark
// into [x][x].
bool restrictClockToValue(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v);

// d becomes the intersection of d and e.
bool meetInto(raw_bound_t* d, const raw_bound_t* e, uint32_t n);
// r becomes the intersection of the topological closures (all bounds made
// non-strict) of a and b.
bool meetWeakened(raw_bound_t* r, const raw_bound_t* a, const raw_bound_t* b, uint32_t n);

// The closure of the zone of d, restricted by the constraints (any raw
// bounds: none is stored before the closure; clock c of a constraint means
// clock table[c], or c for a null table), computed exactly in 64 bits from
// any matrix whose entries are bounds the zone implies. d need not be closed.
// False when the zone is empty (d unchanged); else d becomes the closure, or
// BoundOutOfRange is thrown when that needs a bound outside the range.
bool closeExactly(raw_bound_t* d, uint32_t n, const uint32_t* table = nullptr,
                  const clock_constraint_t* constraints = nullptr, uint32_t count = 0);

}  // namespace dbm::matrix
