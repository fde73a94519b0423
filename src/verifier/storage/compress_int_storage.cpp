/*
 * Packs discrete vectors into the handle itself when they are short and narrow, and otherwise into
 * blocks of the inherited table whose fields are only as wide as the values need. store picks the
 * form from one pass over the values, trying constant, then single value, then packed fields, and
 * finally a block. valuesOf decodes any handle into a Values view, and length, equals and restore
 * read the vector through that view. The form and width follow from the values alone, so storing
 * an equal vector again gives the same handle.
 */
#include "verifier/storage/compress_int_storage.h"

#include <algorithm>
#include <utility>

#include "base/words.h"
#include "dbm/detail/encoded_body.h"

namespace storage {

namespace {

constexpr uint32_t formBits = 3;
constexpr uint32_t constantForm = 1;
constexpr uint32_t packedForm = 2;
constexpr uint32_t singleValueTag = 14;
constexpr uint32_t minusOneBit = 0x80000000;
constexpr uint32_t largestConstantCount = 0x1fffffff;
constexpr uint32_t largestPackedCount = 23;
// The most values a packed handle holds, by its width code s.
constexpr uint32_t packedCounts[] = {23, 12, 6, 3};
constexpr uint32_t largestSingleMagnitude = 0x1ffffff;

constexpr uint32_t plainWidthCode = 5;
constexpr uint32_t widthCodeBits = 7;
constexpr uint32_t longFlag = 8;
constexpr uint32_t longCount = 2048;
constexpr uint32_t countShift = 5;

uint32_t fieldMask(uint32_t width) {
    return width == 32 ? ~0u : (1u << width) - 1;
}

// Moves the field's top bit into bit 31 and shifts back arithmetically; with width 2, field 2
// (binary 10) becomes -2.
int32_t signExtend(uint32_t field, uint32_t width) {
    const uint32_t unused = 32 - width;
    return static_cast<int32_t>(field << unused) >> unused;
}

// The narrowest code c whose 2^c-bit fields hold every value whose
// magnitude bits (v, or ~v below 0) OR to m; 5 for plain words.
uint32_t widthCodeFor(uint32_t m) {
    // For the values {3, -5}, m = 3 | ~(-5) = 3 | 4 = 7, which gives code 2: 4-bit fields holding
    // -8..7.
    return m == 0 ? 0 : m <= 1 ? 1 : m <= 7 ? 2 : m <= 127 ? 3 : m <= 0x7fff ? 4 : plainWidthCode;
}

}  // namespace

// The values of a handle, decoded once and read one at a time.
struct CompressIntStorage::Values {
    enum Form { constant, packed, block } form;
    uint32_t n;
    int32_t value;         // constant: every value
    uint32_t width;        // packed, block: bits per field (32 for plain block words)
    uint32_t word;         // packed: the handle word, shifted to field 0
    const uint32_t* data;  // block

    static Values constants(uint32_t n, int32_t value) {
        return {constant, n, value, 0, 0, nullptr};
    }
    static Values packedFields(uint32_t n, uint32_t width, uint32_t word) {
        return {packed, n, 0, width, word, nullptr};
    }
    static Values blockFields(uint32_t n, uint32_t width, const uint32_t* data) {
        return {block, n, 0, width, 0, data};
    }

    // Stops at the first false from f and returns false; a true result means every index was
    // visited.
    template <typename F>
    bool forEach(F f) const {
        switch (form) {
            case constant:
                for (uint32_t i = 0; i < n; ++i) {
                    if (!f(i, value)) return false;
                }
                return true;
            case packed:
                for (uint32_t i = 0; i < n; ++i) {
                    if (!f(i, signExtend(word >> (i * width) & fieldMask(width), width))) {
                        return false;
                    }
                }
                return true;
            case block:
                for (uint32_t i = 0; i < n; ++i) {
                    const uint32_t field = dbm::encoded::unpackField(data, i, width);
                    if (!f(i, signExtend(field, width))) return false;
                }
                return true;
        }
        return true;
    }

    // The n values are these.
    bool holds(const int32_t* values) const {
        if (form == block && width == 32) {
            return base::equalWords(data, reinterpret_cast<const uint32_t*>(values), n);
        }
        return forEach([values](uint32_t i, int32_t v) { return v == values[i]; });
    }
};

CompressIntStorage::CompressIntStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad)
    : CopyIntStorage(std::move(allocator), lowLoad) {}

DiscreteHandle CompressIntStorage::store(const int32_t* values, uint32_t n, uint32_t hash) {
    if (n == 0) return 0;
    uint32_t all = ~0u, any = 0, m = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const auto u = static_cast<uint32_t>(values[i]);
        all &= u;
        any |= u;
        m |= values[i] < 0 ? ~u : u;
    }
    // all equals any only when every value is the same, and m stays 0 only for 0 and -1. For five
    // -1s the handle is 5 << 2 | 1 | 0x80000000 = 0x80000015.
    if (all == any && m == 0 && n <= largestConstantCount) {
        return n << 2 | constantForm | (any & minusOneBit);
    }
    const uint32_t code = widthCodeFor(m);
    if (n <= largestPackedCount) {
        // Any one-value vector that fits takes this form before packed. Bits 4-5 stay 0, so tag 14
        // reads as s = 3 with n = 0, a count that packed handles never get.
        if (n == 1 && m <= largestSingleMagnitude) {
            return static_cast<uint32_t>(values[0]) << 6 | singleValueTag;
        }
        // For {1, -2, 0}, m = 1 and code = 1, so the first field starts at bit 8. The header part
        // is 3 << 4 | 1 << 2 | 2 = 0x36; 1 goes in at bit 8 and -2 & 3 = 2 at bit 10, giving
        // 0x936.
        if (code < 4 && n <= packedCounts[code]) {
            const uint32_t width = 1u << code, first = 9 - code;
            uint32_t handle = n << 4 | code << 2 | packedForm;
            for (uint32_t i = 0; i < n; ++i) {
                handle |= (static_cast<uint32_t>(values[i]) & fieldMask(width))
                          << (first + i * width);
            }
            return handle;
        }
    }
    // Blocks never use 1-bit fields, so code 0 becomes 1. For example, 100 values of code 2 take
    // (400 + 31) / 32 = 13 data words.
    const uint32_t blockCode = std::max(code, 1u), width = 1u << blockCode;
    // A count of 2048 or more no longer fits the 11 bits 5-15 and moves to the count word after
    // the header.
    const bool longForm = n >= longCount;
    const uint32_t header = (hash & hashBits) | blockCode | (longForm ? longFlag : n << countShift);
    const auto* words = reinterpret_cast<const uint32_t*>(values);
    const uint64_t dataWords = ((uint64_t{n} << blockCode) + 31) / 32;
    // The header carries the width code and the count, so a candidate is field-compared only when
    // its layout matches the one these values would get.
    return findOrInsert(
        hash, header, longForm, n, dataWords,
        [&](const uint32_t* data) { return Values::blockFields(n, width, data).holds(values); },
        [&](uint32_t* data) {
            if (blockCode == plainWidthCode) {
                base::copyWords(data, words, n);
                return;
            }
            for (uint32_t i = 0; i < n; ++i) {
                dbm::encoded::packField(data, i, width, words[i] & fieldMask(width));
            }
        });
}

CompressIntStorage::Values CompressIntStorage::valuesOf(DiscreteHandle handle) {
    const auto h = static_cast<uint32_t>(handle);
    // Checked before the form bits, because those bits read 00 both for the empty handle and for a
    // block address.
    if (handle == 0) return Values::constants(0, 0);
    switch (h & formBits) {
        case constantForm:
            return Values::constants(h >> 2 & largestConstantCount,
                                     (h & minusOneBit) != 0 ? -1 : 0);
        case 0: {
            const base::HashLink* block = blockOf(handle);
            const bool longForm = (block->hash & longFlag) != 0;
            return Values::blockFields(
                longForm ? countWord(block) : block->hash >> countShift & 0x7ff,
                1u << (block->hash & widthCodeBits), dataOf(block, longForm));
        }
        default: {
            // A block address must have its two low bits clear; otherwise it would be taken for
            // one of these inline forms.
            if ((h & 0x3f) == singleValueTag) {
                return Values::constants(1, static_cast<int32_t>(h) >> 6);
            }
            // Reads back what the packed encoding wrote. For 0x936 this gives code 1, n = 0x93 &
            // 15 = 3 and word 9, whose fields are 1 and -2.
            const uint32_t code = h >> 2 & 3;
            return Values::packedFields(h >> 4 & ((1u << (5 - code)) - 1), 1u << code,
                                        h >> (9 - code));
        }
    }
}

uint32_t CompressIntStorage::length(DiscreteHandle handle) const {
    return valuesOf(handle).n;
}

bool CompressIntStorage::equals(const int32_t* values, uint32_t n, DiscreteHandle handle) const {
    const Values stored = valuesOf(handle);
    return stored.n == n && stored.holds(values);
}

uint32_t CompressIntStorage::restore(int32_t* out, DiscreteHandle handle) const {
    const Values stored = valuesOf(handle);
    // Constant vectors and plain-word blocks are written in bulk; the packed and narrow-block
    // forms are written field by field.
    if (stored.form == Values::constant) {
        base::fillWords(out, stored.n, stored.value);
    } else if (stored.form == Values::block && stored.width == 32) {
        base::copyWords(reinterpret_cast<uint32_t*>(out), stored.data, stored.n);
    } else {
        stored.forEach([out](uint32_t i, int32_t v) {
            out[i] = v;
            return true;
        });
    }
    return stored.n;
}

}  // namespace storage
