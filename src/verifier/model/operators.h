// The values of the byte code's operators that cannot fail, on 32-bit
// two's-complement integers (wrapping, without undefined behaviour). The
// interpreter computes these operators with them and the optimiser folds
// constants with them, so a folded program computes what the unfolded one
// would.
//
// binaryValue knows plus, mult, band, bor, bxor, and, lt, le, eq, min and
// max; unaryValue knows uminus and not. Any other opcode throws Bug
// "Unexpected operator". and, not and the comparisons answer 0 or 1.
#pragma once

#include <cstdint>

#include "verifier/model/exceptions.h"
#include "verifier/model/opcode.h"
#include "verifier/model/wrapping.h"

// Whether a code word is one of the opcodes binaryValue knows.
constexpr bool isPlainBinary(int32_t opcode) {
    constexpr uint64_t known =
        1ull << word(Opcode::Plus) | 1ull << word(Opcode::Mult) | 1ull << word(Opcode::Band) |
        1ull << word(Opcode::Bor) | 1ull << word(Opcode::Bxor) | 1ull << word(Opcode::And) |
        1ull << word(Opcode::Lt) | 1ull << word(Opcode::Le) | 1ull << word(Opcode::Eq) |
        1ull << word(Opcode::Min) | 1ull << word(Opcode::Max);
    return static_cast<uint32_t>(opcode) < 64 && (known >> static_cast<uint32_t>(opcode) & 1) != 0;
}

inline int32_t binaryValue(Opcode opcode, int32_t x, int32_t y) {
    switch (opcode) {
        case Opcode::Plus:
            return wrappingAdd(x, y);
        case Opcode::Mult:
            return wrappingMultiply(x, y);
        case Opcode::Band:
            return x & y;
        case Opcode::Bor:
            return x | y;
        case Opcode::Bxor:
            return x ^ y;
        case Opcode::And:
            return x != 0 && y != 0 ? 1 : 0;
        case Opcode::Lt:
            return x < y ? 1 : 0;
        case Opcode::Le:
            return x <= y ? 1 : 0;
        case Opcode::Eq:
            return x == y ? 1 : 0;
        case Opcode::Min:
            return y >= x ? x : y;
        case Opcode::Max:
            return x >= y ? x : y;
        default:
            throw Bug("Unexpected operator");
    }
}

inline int32_t unaryValue(Opcode opcode, int32_t x) {
    switch (opcode) {
        case Opcode::Uminus:
            return wrappingNegate(x);
        case Opcode::Not:
            return x == 0 ? 1 : 0;
        default:
            throw Bug("Unexpected operator");
    }
}
