// 32-bit arithmetic of the model's integers: results wrap around modulo 2^32
// as two's-complement values, computed without signed overflow.
//
// Division and remainder need a non-zero divisor (callers report zero):
// INT_MIN / -1 wraps to INT_MIN and INT_MIN % -1 is 0. Shifts use the low
// five bits of a count that is not negative (callers report negative
// counts); the right shift fills with the sign.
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
