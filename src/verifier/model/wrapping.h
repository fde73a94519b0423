// 32-bit arithmetic of the model's integers: results wrap around modulo 2^32
// as two's-complement values, computed without signed overflow.
//
// Division and remainder need a non-zero divisor (callers report zero):
// INT_MIN / -1 wraps to INT_MIN and INT_MIN % -1 is 0. Shifts use the low
// five bits of a count that is not negative (callers report negative
// counts); the right shift fills with the sign.
//
// wrappingRawBound encodes a model's bound as the zone library's raw bound
// (dbm/bound.h): 2 * bound + 1 for "<=", 2 * bound for "<", wrapping like
// the rest, so that clock conditions and the byte code's zone test agree
// on every bound. Only bounds within +-maxClockBound encode a finite bound:
// the next value stands for infinity, larger ones wrap.
#pragma once

#include <cstdint>

inline int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrappingMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t wrappingNegate(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

inline int32_t wrappingDivide(int32_t a, int32_t b) {
    return b == -1 ? wrappingNegate(a) : a / b;
}

inline int32_t wrappingRemainder(int32_t a, int32_t b) {
    return b == -1 ? 0 : a % b;
}

inline int32_t shiftLeft(int32_t a, int32_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (count & 31));
}

inline int32_t shiftRight(int32_t a, int32_t count) {
    return a >> (count & 31);
}

inline int32_t wrappingRawBound(int32_t bound, bool strict) {
    return wrappingAdd(wrappingMultiply(bound, 2), strict ? 0 : 1);
}

inline constexpr int32_t maxClockBound = 1073741822;
// The model error, and evaluation error, of a clock bound beyond it.
inline constexpr const char* outOfRangeClockConstraint = "$Out_of_range_clock_constraint";

inline bool isClockBound(int32_t bound) {
    return bound >= -maxClockBound && bound <= maxClockBound;
}
