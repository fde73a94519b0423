// 32-bit arithmetic of the model's integers: results wrap around modulo 2^32
// as two's-complement values, computed without signed overflow.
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
