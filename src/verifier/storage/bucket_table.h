#pragma once
// storage::BucketTable: the chained hash table behind the zone and discrete
// storages. Entries begin with a base::HashLink (singly linked chains) or a
// base::LinkedHashLink (doubly linked, so that an entry can leave its chain
// alone); the storages own them, the table only links them.
//
// An entry lies in bucket hash & mask. The table starts with 2^16 buckets,
// so the split bit of every doubling is one of bits 16-31, which the entry's
// header word (HashLink::hash, LinkedHashLink::info) must hold as the hash
// has them. New entries go in front of their chain. Before an entry is added
// the table doubles when the new count would exceed mask >> lowLoad, until it
// has 2^26 buckets; it never shrinks.

#include <cstdint>
#include <type_traits>

#include "base/hash_table.h"

namespace storage {

template <typename Link>
class BucketTable {
    static_assert(std::is_same_v<Link, base::HashLink> ||
                  std::is_same_v<Link, base::LinkedHashLink>);
    static constexpr bool linked = std::is_same_v<Link, base::LinkedHashLink>;

public:
    static constexpr uint32_t initialMask = 0xffff;
    static constexpr uint32_t largestMask = 0x3ffffff;

    explicit BucketTable(bool lowLoad)
        : buckets_(new Link* [initialMask + 1] {}), lowLoad_(lowLoad ? 1 : 0) {}
    BucketTable(const BucketTable&) = delete;
    BucketTable& operator=(const BucketTable&) = delete;
    ~BucketTable() { delete[] buckets_; }

    Link* head(uint32_t hash) const { return buckets_[hash & mask_]; }

    // Makes room first, then calls make() for the entry, with its header
    // word set, and links it. When make() or the doubling throws, no entry
    // is added.
    template <typename Make>
    Link* insert(uint32_t hash, Make make) {
        if (count_ + 1 > (mask_ >> lowLoad_) && canGrow_) {
            if constexpr (linked) {
                base::growLinkedHashTable(buckets_, mask_);
            } else {
                base::growHashTable(buckets_, mask_);
            }
            canGrow_ = mask_ < largestMask;
        }
        Link* entry = make();
        Link*& slot = buckets_[hash & mask_];
        entry->next = slot;
        if constexpr (linked) {
            entry->back = &slot;
            if (slot != nullptr) slot->back = &entry->next;
        }
        slot = entry;
        ++count_;
        return entry;
    }

    // Takes an entry of the table out of its chain.
    void remove(base::LinkedHashLink* entry) requires linked {
        *entry->back = entry->next;
        if (entry->next != nullptr) entry->next->back = entry->back;
        --count_;
    }

    // Calls f for every entry.
    template <typename F>
    void forEach(F f) const {
        for (uint64_t b = 0; b <= mask_; ++b) {
            for (Link* entry = buckets_[b]; entry != nullptr; entry = entry->next) f(entry);
        }
    }

    // Forgets every entry; the bucket count stays.
    void clear() {
        for (uint64_t b = 0; b <= mask_; ++b) buckets_[b] = nullptr;
        count_ = 0;
    }

    uint32_t size() const { return count_; }
    uint64_t bucketCount() const { return uint64_t{mask_} + 1; }

private:
    Link** buckets_;
    uint32_t mask_ = initialMask;
    uint32_t count_ = 0;
    uint32_t lowLoad_;
    bool canGrow_ = true;
};

}  // namespace storage
