/*
 * Doubles the bucket array of either chain kind through one template, which splits each old chain
 * by one hash bit (the info word for linked entries) and rebuilds the back pointers of linked
 * entries on the way.
 */
#include "base/hash_table.h"

#include <cstddef>

#include "base/huge_pages.h"

namespace base {

namespace {

uint32_t splitWord(const HashLink& entry) {
    return entry.hash;
}
uint32_t splitWord(const LinkedHashLink& entry) {
    return entry.info;
}

void pushFront(HashLink*& head, HashLink* entry) {
    entry->next = head;
    head = entry;
}

void pushFront(LinkedHashLink*& head, LinkedHashLink* entry) {
    entry->next = head;
    entry->back = &head;
    // The old head now hangs from entry->next, so its back must point there for it to unlink
    // itself later.
    if (head != nullptr) head->back = &entry->next;
    head = entry;
}

template <typename Link>
void doubleBuckets(Link**& buckets, uint32_t& mask) {
    const std::size_t oldSize = std::size_t{mask} + 1;
    Link** grown = new Link*[2 * oldSize];
    adviseHugePages(grown, 2 * oldSize * sizeof(Link*));
    for (std::size_t i = oldSize; i < 2 * oldSize; ++i) grown[i] = nullptr;
    for (std::size_t i = 0; i < oldSize; ++i) {
        // The slot is cleared only after buckets[i] has been read, since the loop walks the old
        // chain. Example: old mask 3, hash 6 lies in bucket 2; 6 & 4 is 4, so the entry moves to
        // bucket 6.
        grown[i] = nullptr;
        for (Link* entry = buckets[i]; entry != nullptr;) {
            Link* next = entry->next;
            pushFront(grown[i + (oldSize & splitWord(*entry))], entry);
            entry = next;
        }
    }
    delete[] buckets;
    buckets = grown;
    mask = 2 * mask + 1;
}

}  // namespace

void growHashTable(HashLink**& buckets, uint32_t& mask) {
    doubleBuckets(buckets, mask);
}

void growLinkedHashTable(LinkedHashLink**& buckets, uint32_t& mask) {
    doubleBuckets(buckets, mask);
}

}  // namespace base
