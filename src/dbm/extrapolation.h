#pragma once
// Extrapolation of a closed, non-empty matrix (layout as in
// dbm/matrix_closure.h) by clock constants, in place, so that exploration
// terminates. Bounds beyond the largest constant a clock is compared with are
// dropped or widened; the result contains the input, agrees with it wherever
// every clock is at most its constant, and is closed again.
//
// Constant arrays hold n plain integers (not raw bounds), entry 0 for the
// reference clock (0). noBound marks a clock never compared with a constant;
// infinityValue works as a constant no bound exceeds. M holds one maximal
// constant per clock; L and U the largest constants of lower and of upper
// bounds. The variants "WithDifferences" also drop the difference constraints
// of clocks beyond their constant. Constants near maxBoundValue may give a
// closure out of range: BoundOutOfRange (dbm/bound_out_of_range.h), the
// matrix then holding no zone.

#include <cstdint>

#include "dbm/bound.h"

namespace dbm {

inline constexpr int32_t noBound = -0x3fffffff;

namespace matrix {

void abstractByMaxima(raw_bound_t* d, uint32_t n, const int32_t* m);
void abstractByMaximaWithDifferences(raw_bound_t* d, uint32_t n, const int32_t* m);
void abstractByLowerUpper(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u);
void abstractByLowerUpperWithDifferences(raw_bound_t* d, uint32_t n, const int32_t* l,
                                         const int32_t* u);

// Closure through the clocks that have a constant in l or in u; no emptiness
// test.
void tightenThroughBounded(raw_bound_t* d, uint32_t n, const int32_t* l, const int32_t* u);

}  // namespace matrix
}  // namespace dbm
