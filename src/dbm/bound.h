#pragma once
// Encoded bounds of clock differences and clock constraints.
//
// A raw bound is one signed 32-bit word: 2*value + 1 for "<= value", 2*value for
// "< value". A smaller raw bound is a tighter one. Infinity (no bound) is
// 0x7ffffffe; every operation tests for it before adding. The helpers add,
// negate and weaken bounds without checking their range: callers keep finite
// values well inside infinity (model constants are small), so that the bounds
// along any path of a matrix sum to far less than 2^30 and never leave 32 bits.

#include <cstdint>

namespace dbm {

using raw_bound_t = int32_t;

inline constexpr raw_bound_t rawInfinity = 0x7ffffffe;
inline constexpr raw_bound_t rawLeZero = 1;  // <= 0
// Written into entry [0][0] by the operations that find a matrix empty (<= -1).
inline constexpr raw_bound_t rawEmptyMark = -1;
// The value of the infinite bound, also the "infinity" of clock constants.
inline constexpr int32_t infinityValue = 0x3fffffff;

constexpr raw_bound_t lessEqual(int32_t value) {
    return static_cast<raw_bound_t>(2 * value + 1);
}
constexpr raw_bound_t lessThan(int32_t value) {
    return static_cast<raw_bound_t>(2 * value);
}
constexpr int32_t boundValue(raw_bound_t b) {
    return b >> 1;
}
constexpr bool isStrict(raw_bound_t b) {
    return (b & 1) == 0;
}

// Sum of two finite bounds: the values add, the sum is non-strict only when
// both terms are.
constexpr raw_bound_t addFinite(raw_bound_t a, raw_bound_t b) {
    return a + b - ((a | b) & 1);
}
// Sum where either term may be infinite; infinity absorbs.
constexpr raw_bound_t addBounds(raw_bound_t a, raw_bound_t b) {
    return (a == rawInfinity || b == rawInfinity) ? rawInfinity : addFinite(a, b);
}
// The negation of a finite bound, put on the opposite difference:
// x_i - x_j <= v fails exactly when x_j - x_i < -v.
constexpr raw_bound_t complement(raw_bound_t b) {
    return 1 - b;
}
// True when the bound b on x_i - x_j and the bound c on x_j - x_i leave no
// valuation (b finite).
constexpr bool contradicts(raw_bound_t b, raw_bound_t c) {
    return c <= complement(b);
}
// The bound moved by delta raw units (2v when a clock moves by v); infinity
// stays.
constexpr raw_bound_t shiftBound(raw_bound_t b, int32_t delta) {
    return b == rawInfinity ? b : b + delta;
}
// The non-strict bound of the same value; infinity stays infinity.
constexpr raw_bound_t weaken(raw_bound_t b) {
    return b == rawInfinity ? b : (b | 1);
}

// x_i - x_j bounded by `bound`.
struct clock_constraint_t {
    uint32_t i;
    uint32_t j;
    raw_bound_t bound;
};

}  // namespace dbm
