#pragma once
// storage::CompressIntStorage (kind 1): the table of storage::CopyIntStorage
// with the vectors packed. The two low bits of a handle give its form:
//
// | bits | form     | the handle's low 32 bits                                   |
// | 00   | empty    | 0                                                          |
// | 00   | block    | otherwise: the address of a stored block                   |
// | 01   | constant | n in bits 2-30; bit 31 set for all -1, clear for all 0     |
// | 10   | packed   | s in bits 2-3; n in bits 4 to 8-s; from bit 9-s the n      |
// |      |          | values as 2^s-bit two's-complement fields, first lowest    |
// | 10   | single   | bits 0-5 = 14 (s = 3, n = 0): one value in bits 6-31 (26   |
// |      |          | bits, two's complement)                                    |
//
// So up to 23 values in {0, -1}, 12 in -2..1, 6 in -8..7 or 3 in -128..127
// need no stored words at all. Other vectors go to a block: the base::HashLink
// whose header word holds the width code c (bits 0-2; fields of 2^c bits, 5
// for plain words), bit 3 for the long form (n >= 2048, n in the word after
// the header), n in bits 5-15 otherwise, and bits 16-31 of the hash; then
// ceil(n * 2^c / 32) data words, fields packed from bit 0 of each word up.
// The form 11 (packed deltas of location indices) is never made.

#include "verifier/storage/copy_int_storage.h"

namespace storage {

class CompressIntStorage : public CopyIntStorage {
public:
    CompressIntStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad);

    DiscreteHandle store(const int32_t* values, uint32_t n, uint32_t hash) override;
    bool equals(const int32_t* values, uint32_t n, DiscreteHandle handle) const override;
    uint32_t restore(int32_t* out, DiscreteHandle handle) const override;
    uint32_t length(DiscreteHandle handle) const override;

private:
    struct Values;
    static Values valuesOf(DiscreteHandle handle);
};

}  // namespace storage
