#pragma once
// storage::CopyIntStorage (kind 0): each vector stored as a plain copy in a
// block: a base::HashLink (next, header word), the count n in the word after
// it when n >= 0x8000, then the n values. The header holds bits 16-31 of the
// hash, bit 15 for the long form and n in bits 0-14 otherwise, so a single
// word comparison rejects almost every unequal candidate. The handle is the
// block's address; the empty vector is not stored.

#include <cstdint>
#include <new>

#include "base/hash_table.h"
#include "verifier/storage/bucket_table.h"
#include "verifier/storage/discrete_storage.h"

namespace storage {

class CopyIntStorage : public DiscreteStorage {
public:
    CopyIntStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad);

    DiscreteHandle store(const int32_t* values, uint32_t n, uint32_t hash) override;
    bool equals(const int32_t* values, uint32_t n, DiscreteHandle handle) const override;
    uint32_t restore(int32_t* out, DiscreteHandle handle) const override;
    uint32_t length(DiscreteHandle handle) const override;
    void release(DiscreteHandle) override {}
    void clear() override { table_.clear(); }

    // Stored blocks, and the buckets of the table.
    uint32_t size() const { return table_.size(); }
    uint64_t bucketCount() const { return table_.bucketCount(); }

protected:
    static constexpr uint32_t headerWords = sizeof(base::HashLink) / sizeof(uint32_t);
    static constexpr uint32_t hashBits = 0xffff0000;

    static const base::HashLink* blockOf(DiscreteHandle handle) {
        return reinterpret_cast<const base::HashLink*>(handle);
    }
    // The count word of a long block.
    static uint32_t countWord(const base::HashLink* block) {
        return reinterpret_cast<const uint32_t*>(block + 1)[0];
    }
    static const uint32_t* dataOf(const base::HashLink* block, bool longForm) {
        return reinterpret_cast<const uint32_t*>(block + 1) + (longForm ? 1 : 0);
    }

    // The block with this header (and, in the long form, count n) whose data
    // equals(data) accepts; else a new block of dataWords words that fill
    // writes.
    template <typename Equals, typename Fill>
    DiscreteHandle findOrInsert(uint32_t hash, uint32_t header, bool longForm, uint32_t n,
                                uint64_t dataWords, Equals equals, Fill fill) {
        for (const base::HashLink* b = table_.head(hash); b != nullptr; b = b->next) {
            if (b->hash == header && (!longForm || countWord(b) == n) &&
                equals(dataOf(b, longForm))) {
                return reinterpret_cast<DiscreteHandle>(b);
            }
        }
        return reinterpret_cast<DiscreteHandle>(table_.insert(hash, [&] {
            const uint64_t words = headerWords + (longForm ? 1 : 0) + dataWords;
            if (words > base::DataAllocator::poolWords) throw std::bad_alloc();
            uint32_t* block = allocator()->allocate(static_cast<uint32_t>(words));
            auto* link = ::new (block) base::HashLink;
            link->hash = header;
            if (longForm) block[headerWords] = n;
            fill(block + headerWords + (longForm ? 1 : 0));
            return link;
        }));
    }

private:
    BucketTable<base::HashLink> table_;
};

}  // namespace storage
