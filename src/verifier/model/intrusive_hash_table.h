// IntrusiveHashTable: a chained hash table of entries owned by its users.
// Every entry begins with a base::HashLink {next, hash}; the rest is the
// user's. An entry lies in bucket hash >> shift, the top bits of its 32-bit
// hash.
//
// insert pushes at the head of the entry's chain without looking for an
// equal entry (users look up first: walk head(bucketOf(hash)) through the
// next links, skip entries whose hash differs, compare the rest). remove
// walks the chain to the entry; a walk that may take out what it meets
// holds the link that points at the current entry (first the bucket's
// slot, then the next of each entry it keeps) and unlinks through it with
// removeAt, so that taking out many entries of a long chain stays linear. When the
// count exceeds twice the bucket count the table doubles: each old bucket k,
// in ascending order and from head to tail, is pushed onto new bucket 2k or
// 2k + 1 by the hash bit the new shift adds, which reverses the order within
// a bucket. The table never shrinks. Destroying or clearing it never touches
// the entries.
#pragma once

#include <cstdint>
#include <vector>

#include "base/hash_table.h"

class IntrusiveHashTable {
public:
    using Entry = base::HashLink;

    // 2^bits buckets (bits at most 30).
    explicit IntrusiveHashTable(uint32_t bits = 12);
    IntrusiveHashTable(const IntrusiveHashTable&) = delete;
    IntrusiveHashTable& operator=(const IntrusiveHashTable&) = delete;
    IntrusiveHashTable(IntrusiveHashTable&&) = default;
    IntrusiveHashTable& operator=(IntrusiveHashTable&&) = default;

    // The entry's hash must be set.
    void insert(Entry* entry);
    // Unlinks an entry that is in the table, clears its link and answers the
    // entry that followed it.
    Entry* remove(Entry* entry);
    // As remove, for the entry *link points at.
    Entry* removeAt(Entry** link);
    // Empties every bucket; the bucket count stays.
    void clear();
    // Detaches the bucket's whole chain and answers its first entry.
    Entry* takeBucket(uint32_t bucket);

    uint32_t bucketOf(uint32_t hash) const {
        return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> shift);
    }
    Entry* head(uint32_t bucket) const { return buckets[bucket]; }
    // The link to the bucket's first entry; valid until the table grows.
    Entry** slot(uint32_t bucket) { return &buckets[bucket]; }
    uint32_t bucketCount() const { return static_cast<uint32_t>(buckets.size()); }
    uint32_t size() const { return count; }

private:
    void grow();

    std::vector<Entry*> buckets;
    uint32_t limit;
    uint32_t shift;
    uint32_t count = 0;
};
