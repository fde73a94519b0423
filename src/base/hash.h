#pragma once
// The program's hash of word arrays: zones, federations, symbolic states,
// discrete state vectors and edge arrays are all hashed with hashWords, and
// stored hashes and hash-table layouts depend on its exact values. All
// arithmetic is 32-bit unsigned and wraps.
//
// hashWords consumes nine words per loop turn and mixes the short tail group
// by group, last group first; n = 0 returns the seed. hashShorts and
// hashBytes run the same mix over 12-byte steps read as little-endian words,
// with n counted in 16-bit units or in bytes.

#include <cstdint>

namespace base {

uint32_t hashWords(const uint32_t* words, uint32_t n, uint32_t seed);
uint32_t hashShorts(const uint16_t* units, uint32_t n, uint32_t seed);
uint32_t hashBytes(const uint8_t* bytes, uint32_t n, uint32_t seed);

inline uint32_t hashWords(const int32_t* words, uint32_t n, uint32_t seed) {
    return hashWords(reinterpret_cast<const uint32_t*>(words), n, seed);
}

}  // namespace base
