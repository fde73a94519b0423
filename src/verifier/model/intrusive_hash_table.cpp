/*
 * Keeps caller-owned entries in singly linked chains hung off a vector of bucket heads, linking
 * them only through the next field each entry carries, so the table allocates nothing but its
 * bucket array. insert and takeBucket keep count in step with the chains. insert alone calls grow,
 * which doubles the buckets and relinks every entry by rewriting next.
 */
#include "verifier/model/intrusive_hash_table.h"

#include <algorithm>

IntrusiveHashTable::IntrusiveHashTable(uint32_t bits)
    : buckets(std::size_t{1} << bits, nullptr), limit(2u << bits), shift(32 - bits) {}

void IntrusiveHashTable::insert(Entry* entry) {
    Entry*& bucketHead = buckets[bucketOf(entry->hash)];
    entry->next = bucketHead;
    bucketHead = entry;
    if (++count > limit) grow();
}

IntrusiveHashTable::Entry* IntrusiveHashTable::remove(Entry* entry) {
    Entry** link = &buckets[bucketOf(entry->hash)];
    while (*link != entry) link = &(*link)->next;
    return removeAt(link);
}

IntrusiveHashTable::Entry* IntrusiveHashTable::removeAt(Entry** link) {
    Entry* entry = *link;
    Entry* following = entry->next;
    *link = following;
    entry->next = nullptr;
    --count;
    // Answering the follower lets a walk go on from the same link after the removal.
    return following;
}

void IntrusiveHashTable::clear() {
    std::fill(buckets.begin(), buckets.end(), nullptr);
    count = 0;
}

IntrusiveHashTable::Entry* IntrusiveHashTable::takeBucket(uint32_t bucket) {
    Entry* chain = buckets[bucket];
    buckets[bucket] = nullptr;
    // The detached entries keep their next links so the caller can still walk the chain; only the
    // count is lowered, one entry at a time.
    for (Entry* entry = chain; entry != nullptr; entry = entry->next) --count;
    return chain;
}

void IntrusiveHashTable::grow() {
    // The shift drops first, so the bit tested below is the one just added to the bucket index:
    // with the new shift 19, an entry of old bucket k goes to 2k plus bit 19 of its hash.
    --shift;
    limit *= 2;
    std::vector<Entry*> grown(2 * buckets.size(), nullptr);
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        for (Entry* entry = buckets[k]; entry != nullptr;) {
            Entry* next = entry->next;
            Entry*& newHead = grown[2 * k + ((entry->hash >> shift) & 1)];
            entry->next = newHead;
            newHead = entry;
            entry = next;
        }
    }
    buckets.swap(grown);
}
