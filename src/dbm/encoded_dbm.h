#pragma once
// dbm::encoded_dbm_t: the compact form in which the state stores keep a
// closed zone, as 32-bit little-endian words. An encoding is addressed by its
// header word; the state stores put it behind reserved words of their own.
//
// Header bits: 0-15 the dimension n; 16-18 the format (bit 16: 16-bit
// bounds; bit 18: minimal graph; bit 17 with bit 18: index couples);
// 19-20 the index width code of the couples; 21 set when the constraint
// count stands in word 1; 22-31 the count when it is below 1024.
//
// | format | body                                                           |
// | 0, 1   | full copy: the n(n-1) off-diagonal entries, row-major          |
// | 4, 5   | minimal graph: the count bounds, then the n*n-bit matrix       |
// | 6, 7   | minimal graph: the count bounds, then the (i, j) couples       |
// | 2, 3   | invalid; reading one ends the process (a corrupt store)        |
//
// 32-bit formats store one raw bound per word. 16-bit formats pack two per
// word, the earlier entry in the low half; a full copy stores infinity as
// 32766, a graph stores only finite bounds (an odd count leaves a zero half).
// Graph entries come in row-major order. Couples take 2W bits each (W = 4, 8,
// 16 for width codes 0, 1, 2, that is n <= 16, n <= 256, larger), the row in
// the low W bits, filling each word from bit 0. A graph keeps at least one
// constraint, except the unconstrained zone: header n + 0x60000, alone.
// Headers 0 and 1 alone are the zones of dimension 0 and 1; readers take
// 0x60001 as the dimension-1 zone too.

#include <cstdint>

namespace dbm {

using encoded_dbm_t = uint32_t;

namespace encoded {

inline constexpr uint32_t dimensionMask = 0xffff;
inline constexpr uint32_t formatShift = 16;
inline constexpr uint32_t sixteenBitFlag = 1u << 16;
inline constexpr uint32_t couplesFlag = 1u << 17;
inline constexpr uint32_t minimalGraphFlag = 1u << 18;
inline constexpr uint32_t widthShift = 19;
inline constexpr uint32_t countInWordFlag = 1u << 21;
inline constexpr uint32_t countShift = 22;
inline constexpr uint32_t inlineCountLimit = 1024;

// The largest bound magnitude (boundMagnitudeMask) that 16-bit bounds hold,
// and how a 16-bit full copy writes infinity.
inline constexpr uint32_t largest16BitMagnitude = 32765;
inline constexpr int32_t infinity16 = 32766;

enum Format : uint32_t {
    fullCopy32 = 0,
    fullCopy16 = 1,
    bitMatrix32 = 4,
    bitMatrix16 = 5,
    couples32 = 6,
    couples16 = 7,
};

constexpr uint32_t dimension(uint32_t header) {
    return header & dimensionMask;
}
constexpr uint32_t format(uint32_t header) {
    return header >> formatShift & 7;
}
constexpr bool isValidFormat(uint32_t header) {
    return format(header) != 2 && format(header) != 3;
}
constexpr bool has16BitBounds(uint32_t header) {
    return (header & sixteenBitFlag) != 0;
}
constexpr bool isMinimalGraph(uint32_t header) {
    return (header & minimalGraphFlag) != 0;
}
constexpr bool hasCouples(uint32_t header) {
    return (header & (minimalGraphFlag | couplesFlag)) == (minimalGraphFlag | couplesFlag);
}
constexpr uint32_t widthCode(uint32_t header) {
    return header >> widthShift & 3;
}
constexpr uint32_t widthCodeFor(uint32_t n) {
    return n <= 16 ? 0 : n <= 256 ? 1 : 2;
}
constexpr uint32_t unconstrainedHeader(uint32_t n) {
    return n + (couples32 << formatShift);
}
constexpr bool isDimensionOneZone(uint32_t header) {
    return header == 1 || header == unconstrainedHeader(1);
}

// The number of stored constraints of a minimal-graph encoding.
inline uint32_t constraintCount(const encoded_dbm_t* e) {
    return (e[0] & countInWordFlag) != 0 ? e[1] : e[0] >> countShift;
}

}  // namespace encoded

namespace matrix {

// The size of the encoding in words, from its header (and count word).
uint32_t encodedWords(const encoded_dbm_t* e);

// 0 for header 1; else 1 full copy, 2 bit matrix, 3 couples, plus 3 with
// 16-bit bounds, and 7 for an invalid format.
uint32_t encodedKind(const encoded_dbm_t* e);

}  // namespace matrix
}  // namespace dbm
