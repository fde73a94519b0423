#pragma once
// Encoded bounds of clock differences and clock constraints, and the range
// every bound of the zone library lies in.
//
// A raw bound is one signed 32-bit word: 2*value + 1 for "<= value", 2*value for
// "< value". A smaller raw bound is a tighter one. rawInfinity (0x7ffffffe) is
// no bound, and neither is the one word above it.
//
// The range: a finite bound value lies in [-maxBoundValue, maxBoundValue],
// maxBoundValue being infinityValue - 1, the largest clock constant a model
// may use. So a finite raw bound lies in [rawMinBound, rawMaxBound], the
// complement of a bound in range is in range, and sums of two bounds in range
// are exact in 64 bits. Clock values (x := v, x = v) lie in [0, maxBoundValue]:
// resetting a clock to one keeps every bound of a zone in range.
//
// The library keeps the range in every dimension: for arguments in range no
// operation overflows, and one whose exact result needs a bound outside the
// range (a closure sum, a clock shifted by x := y + v or x := x + v) throws
// BoundOutOfRange (dbm/bound_out_of_range.h) rather than answer a wrapped,
// clamped or wrong zone. A constraint below the range empties a zone it
// contradicts and throws otherwise; a clock value outside [0, maxBoundValue]
// throws; a raw bound at or above rawInfinity constrains nothing.

#include <cstdint>

namespace dbm {

using raw_bound_t = int32_t;

inline constexpr raw_bound_t rawInfinity = 0x7ffffffe;
inline constexpr raw_bound_t rawLeZero = 1;  // <= 0
// Written into entry [0][0] by the operations that find a matrix empty (<= -1).
inline constexpr raw_bound_t rawEmptyMark = -1;
// The value of the infinite bound, also the "infinity" of clock constants.
inline constexpr int32_t infinityValue = 0x3fffffff;
inline constexpr int32_t maxBoundValue = infinityValue - 1;

// value must lie within [-infinityValue, infinityValue].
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

inline constexpr raw_bound_t rawMinBound = lessThan(-maxBoundValue);
inline constexpr raw_bound_t rawMaxBound = lessEqual(maxBoundValue);

constexpr bool isBoundValueInRange(int64_t value) {
    return value >= -maxBoundValue && value <= maxBoundValue;
}
constexpr bool isClockValueInRange(int64_t value) {
    return value >= 0 && value <= maxBoundValue;
}
// A finite raw bound in range (rawInfinity is not).
constexpr bool isRawBoundInRange(int64_t b) {
    return b >= rawMinBound && b <= rawMaxBound;
}

// Sum of two finite bounds, exact: the values add, the sum is non-strict only
// when both terms are.
constexpr int64_t addFinite(raw_bound_t a, raw_bound_t b) {
    return int64_t{a} + b - ((a | b) & 1);
}
// Sum where either term may be infinite; infinity absorbs.
constexpr int64_t addBounds(raw_bound_t a, raw_bound_t b) {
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
// The bound of a difference whose clock x_i moves by the value v (any v),
// exact; infinity stays.
constexpr int64_t shiftBound(raw_bound_t b, int64_t v) {
    return b == rawInfinity ? int64_t{b} : b + 2 * v;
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
