#include "base/hash.h"

namespace base {

namespace {

constexpr uint32_t goldenRatio = 0x9e3779b9u;

// Inlined everywhere: one mix is a few dozen instructions, and most hashed
// arrays are short enough that their tail groups are all the work.
// clang-format off
[[gnu::always_inline]] inline void mix(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}
// clang-format on

uint32_t littleEndian(const uint8_t* bytes, uint32_t count) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// The byte form behind hashShorts and hashBytes; length is the caller's n.
uint32_t hashByteRange(const uint8_t* bytes, uint64_t size, uint32_t length, uint32_t seed) {
    uint32_t a = goldenRatio;
    uint32_t b = goldenRatio + length;
    uint32_t c = seed;
    for (; size >= 12; size -= 12, bytes += 12) {
        a += littleEndian(bytes, 4);
        b += littleEndian(bytes + 4, 4);
        c += littleEndian(bytes + 8, 4);
        mix(a, b, c);
    }
    if (size == 0) return c;

    // The rest (1 to 11 bytes) in pieces: whole words, then a 16-bit piece,
    // then a single byte. Only an eleven-byte rest has a fourth piece.
    uint32_t pieces[4] = {0, 0, 0, 0};
    uint32_t count = 0;
    for (; size >= 4; size -= 4, bytes += 4) pieces[count++] = littleEndian(bytes, 4);
    if (size >= 2) {
        pieces[count++] = littleEndian(bytes, 2);
        size -= 2;
        bytes += 2;
    }
    if (size == 1) pieces[count++] = bytes[0];

    if (count == 4) {
        a += pieces[3];
        mix(a, b, c);
    }
    a += pieces[0];
    b += pieces[1];
    c += pieces[2];
    mix(a, b, c);
    return c;
}

}  // namespace

uint32_t hashWords(const uint32_t* words, uint32_t n, uint32_t seed) {
    uint32_t a = goldenRatio;
    uint32_t b = goldenRatio + n;
    uint32_t c = seed;
    for (; n >= 9; n -= 9) {
        for (int step = 0; step < 3; ++step, words += 3) {
            a += words[0];
            b += words[1];
            c += words[2];
            mix(a, b, c);
        }
    }
    // The rest in groups of three from the front, mixed last group first; a
    // missing word of the last group adds nothing, as a zero does.
    uint32_t rest[9] = {};
    for (uint32_t k = 0; k < n; ++k) rest[k] = words[k];
    for (uint32_t group = (n + 2) / 3; group-- > 0;) {
        a += rest[3 * group];
        b += rest[3 * group + 1];
        c += rest[3 * group + 2];
        mix(a, b, c);
    }
    return c;
}

uint32_t hashShorts(const uint16_t* units, uint32_t n, uint32_t seed) {
    // The units are read as the bytes they are stored in (little-endian).
    return hashByteRange(reinterpret_cast<const uint8_t*>(units), 2 * static_cast<uint64_t>(n), n,
                         seed);
}

uint32_t hashBytes(const uint8_t* bytes, uint32_t n, uint32_t seed) {
    return hashByteRange(bytes, n, n, seed);
}

}  // namespace base
