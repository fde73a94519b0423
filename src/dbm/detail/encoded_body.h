#pragma once
// The words behind an encoded zone's header (layout in dbm/encoded_dbm.h),
// as the encoders write them and the readers walk them: the sizes of the
// parts, fields packed from bit 0 of each word, the entries of a full copy,
// the constraints of a minimal graph, and the end of the process on an
// invalid format. Sizes are computed in 64 bits; every valid encoding fits
// in 32.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dbm/bound.h"
#include "dbm/encoded_dbm.h"
#include "dbm/minimal_graph.h"

namespace dbm::encoded {

constexpr uint32_t fullCopyWords(uint32_t n, bool sixteenBit) {
    const uint64_t entries = uint64_t{n} * (n > 0 ? n - 1 : 0);
    return static_cast<uint32_t>(1 + (sixteenBit ? entries / 2 : entries));
}
constexpr uint32_t boundWords(uint32_t count, bool sixteenBit) {
    return sixteenBit ? static_cast<uint32_t>((uint64_t{count} + 1) / 2) : count;
}
constexpr uint32_t headWords(uint32_t count) {
    return count >= inlineCountLimit ? 2 : 1;
}
// Bits of one couple: 8, 16 or 32.
constexpr uint32_t coupleBits(uint32_t widthCode) {
    return 8u << widthCode;
}
constexpr uint32_t coupleWords(uint32_t count, uint32_t widthCode) {
    return static_cast<uint32_t>((uint64_t{count} * coupleBits(widthCode) + 31) / 32);
}

// Field k of fields of `bits` bits (8, 16 or 32) packed from bit 0 of each
// word. Packing must go in order: the first field of a word clears the rest.
inline void packField(uint32_t* words, size_t k, uint32_t bits, uint32_t value) {
    const uint32_t perWord = 32 / bits;
    const uint32_t shift = static_cast<uint32_t>(k % perWord) * bits;
    uint32_t& word = words[k / perWord];
    word = shift == 0 ? value : word | value << shift;
}
inline uint32_t unpackField(const uint32_t* words, size_t k, uint32_t bits) {
    const uint32_t perWord = 32 / bits;
    const uint32_t shift = static_cast<uint32_t>(k % perWord) * bits;
    const uint32_t word = words[k / perWord] >> shift;
    return bits == 32 ? word : word & ((1u << bits) - 1);
}

inline void packBound(uint32_t* words, size_t k, bool sixteenBit, raw_bound_t b) {
    if (sixteenBit) {
        packField(words, k, 16, static_cast<uint16_t>(b));
    } else {
        words[k] = static_cast<uint32_t>(b);
    }
}
inline raw_bound_t unpackBound(const uint32_t* words, size_t k, bool sixteenBit) {
    if (sixteenBit) return static_cast<int16_t>(static_cast<uint16_t>(unpackField(words, k, 16)));
    return static_cast<raw_bound_t>(words[k]);
}

// Writes "<product> <version> fatal error: invalid encoded DBM to <purpose>"
// to standard error and exits with status 2.
[[noreturn]] void failCorrupt(const char* purpose);

inline void requireValidFormat(uint32_t header, const char* purpose) {
    if (!isValidFormat(header)) failCorrupt(purpose);
}

// Row i of a full copy of dimension n into row, all n entries: the stored
// off-diagonal ones with infinity restored, and <=0 on the diagonal. A
// 16-bit copy's halves lie in memory as int16 in entry order.
inline void unpackCopiedRow(const encoded_dbm_t* e, uint32_t n, uint32_t i, raw_bound_t* row) {
    static_assert(std::endian::native == std::endian::little);
    const size_t first = size_t{i} * (n - 1);
    const uint32_t* body = e + 1;
    if (!has16BitBounds(e[0])) {
        std::memcpy(row, body + first, i * sizeof(raw_bound_t));
        std::memcpy(row + i + 1, body + first + i, (n - 1 - i) * sizeof(raw_bound_t));
    } else {
        const auto* halves = reinterpret_cast<const unsigned char*>(body) + first * sizeof(int16_t);
        for (uint32_t t = 0; t + 1 < n; ++t) {
            int16_t b;
            std::memcpy(&b, halves + t * sizeof(int16_t), sizeof(int16_t));
            row[t < i ? t : t + 1] = b == infinity16 ? rawInfinity : b;
        }
    }
    row[i] = rawLeZero;
}

// The words of a minimal-graph encoding after its header and count.
inline const uint32_t* storedBounds(const encoded_dbm_t* e) {
    return e + ((e[0] & countInWordFlag) != 0 ? 2 : 1);
}
inline const uint32_t* storedIndices(const encoded_dbm_t* e) {
    return storedBounds(e) + boundWords(constraintCount(e), has16BitBounds(e[0]));
}

// Calls f(i, j, k, bound) for the stored constraints of a minimal-graph
// encoding in order, k = i * n + j being the index of the constraint's entry
// in the matrix, while f answers true; answers false when f stopped. The
// rows of a bit matrix are followed as its bits come, without dividing.
template <typename F>
bool forEachStoredConstraint(const encoded_dbm_t* e, F f) {
    const uint32_t header = e[0];
    const uint32_t n = dimension(header), count = constraintCount(e);
    const bool sixteenBit = has16BitBounds(header);
    const uint32_t* bounds = storedBounds(e);
    const uint32_t* indices = storedIndices(e);
    uint32_t k = 0;
    if (!hasCouples(header)) {
        uint32_t i = 0;
        size_t rowStart = 0;
        for (uint32_t w = 0; k < count; ++w) {
            for (uint32_t word = indices[w]; word != 0 && k < count; word &= word - 1) {
                const size_t entry = size_t{32} * w + static_cast<uint32_t>(std::countr_zero(word));
                while (entry >= rowStart + n) {
                    ++i;
                    rowStart += n;
                }
                const auto j = static_cast<uint32_t>(entry - rowStart);
                if (!f(i, j, entry, unpackBound(bounds, k++, sixteenBit))) return false;
            }
        }
        return true;
    }
    const uint32_t bits = coupleBits(widthCode(header)), half = bits / 2;
    for (; k < count; ++k) {
        const uint32_t couple = unpackField(indices, k, bits);
        const uint32_t i = couple & ((1u << half) - 1), j = couple >> half;
        if (!f(i, j, size_t{i} * n + j, unpackBound(bounds, k, sixteenBit))) return false;
    }
    return true;
}

}  // namespace dbm::encoded
