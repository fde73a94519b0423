#pragma once
// Blocks of four raw bounds as one vector value (the compiler's generic
// vectors: one SIMD register where the target has one), for the row loops of
// the matrix kernels. Rows are short, a dozen clocks, so a loop over a row
// runs in whole blocks, the last one moved back to end at the row's end
// where n is no multiple of four: it then computes some entries twice, with
// the same result.
//
// Arithmetic that may wrap is done on the unsigned form; a comparison gives
// a mask block, -1 where it holds and 0 elsewhere.

#include <bit>
#include <cstdint>
#include <cstring>

#include "dbm/bound.h"

namespace dbm::matrix {

using BoundBlock = raw_bound_t __attribute__((vector_size(16)));
using WrappingBlock = uint32_t __attribute__((vector_size(16)));

inline constexpr uint32_t blockSize = 4;

inline BoundBlock loadBlock(const raw_bound_t* p) {
    BoundBlock b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void storeBlock(raw_bound_t* p, BoundBlock b) {
    std::memcpy(p, &b, sizeof b);
}

inline BoundBlock splatBlock(raw_bound_t v) {
    return BoundBlock{v, v, v, v};
}

// a where the mask is set, else b.
inline BoundBlock selectBlock(BoundBlock mask, BoundBlock a, BoundBlock b) {
    return (a & mask) | (b & ~mask);
}

inline BoundBlock minBlock(BoundBlock a, BoundBlock b) {
    return selectBlock(a < b, a, b);
}

// The 32-bit sum of finite bounds as addFinite gives it where it stays in
// range, wrapped otherwise.
inline BoundBlock wrappedSumBlock(BoundBlock a, BoundBlock b) {
    const auto ua = std::bit_cast<WrappingBlock>(a), ub = std::bit_cast<WrappingBlock>(b);
    return std::bit_cast<BoundBlock>(ua + ub - ((ua | ub) & 1u));
}

// Stores f(j) at out + j for the blocks starting at j = 0, 4, 8, ... and,
// where n is no multiple of four, at n - 4; n must be at least four. f may
// read out only within its own block. The moved-back block is computed
// before any store, so that none of its loads waits for an overlapping store.
template <typename F>
inline void writeBlocks(raw_bound_t* out, uint32_t n, F f) {
    const uint32_t whole = n - n % blockSize;
    if (whole == n) {
        for (uint32_t j = 0; j < n; j += blockSize) storeBlock(out + j, f(j));
        return;
    }
    const BoundBlock last = f(n - blockSize);
    for (uint32_t j = 0; j < whole; j += blockSize) storeBlock(out + j, f(j));
    storeBlock(out + n - blockSize, last);
}

}  // namespace dbm::matrix
