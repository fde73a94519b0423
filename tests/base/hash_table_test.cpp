/*
 * Checks that growing a chained hash table doubles its buckets and moves each entry to bucket info
 * & mask under the new mask. The plain table is traced on one chain. The linked table, whose
 * entries also point back at the pointer that refers to them, is checked over 64 entries for
 * bucket, back-link and count, then by unlinking one entry.
 */
#include "base/hash_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HashTable, DoublingSplitsBucketsAndReversesChains) {
    base::HashLink entries[4] = {{nullptr, 0x0}, {nullptr, 0x1}, {nullptr, 0x2}, {nullptr, 0x3}};
    uint32_t mask = 0;
    base::HashLink** buckets = new base::HashLink*[1];
    // One chain: 0 -> 1 -> 2 -> 3.
    buckets[0] = &entries[0];
    for (int i = 0; i < 3; ++i) entries[i].next = &entries[i + 1];

    // Walking 0, 1, 2, 3 and pushing each onto the head of bucket info & 1 leaves 2 -> 0 and 3 ->
    // 1, so each chain comes out reversed.
    base::growHashTable(buckets, mask);
    EXPECT_EQ(mask, 1u);
    EXPECT_EQ(buckets[0], &entries[2]);
    EXPECT_EQ(entries[2].next, &entries[0]);
    EXPECT_EQ(entries[0].next, nullptr);
    EXPECT_EQ(buckets[1], &entries[3]);
    EXPECT_EQ(entries[3].next, &entries[1]);
    EXPECT_EQ(entries[1].next, nullptr);

    base::growHashTable(buckets, mask);
    EXPECT_EQ(mask, 3u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buckets[i], &entries[i]);
        EXPECT_EQ(entries[i].next, nullptr);
    }
    delete[] buckets;
}

// A record embeds the header first, as the storages do.
struct Record : base::LinkedHashLink {
    int payload;
};

TEST(HashTable, LinkedDoublingKeepsBackLinks) {
    constexpr uint32_t count = 64;
    std::vector<Record> records(count);
    uint32_t mask = 3;
    auto** buckets = new base::LinkedHashLink*[mask + 1]();
    for (uint32_t i = 0; i < count; ++i) {
        Record& r = records[i];
        r.info = i * 2654435761u;
        r.payload = static_cast<int>(i);
        // Head insertion: the new record's back points at the bucket slot, and the old head's back
        // moves to the new record's next.
        base::LinkedHashLink*& head = buckets[r.info & mask];
        r.next = head;
        r.back = &head;
        if (head != nullptr) head->back = &r.next;
        head = &r;
    }

    // Three doublings take mask from 3 to 7, 15 and 31.
    for (int growth = 0; growth < 3; ++growth) base::growLinkedHashTable(buckets, mask);
    ASSERT_EQ(mask, 31u);

    uint32_t seen = 0;
    for (uint32_t b = 0; b <= mask; ++b) {
        base::LinkedHashLink** slot = &buckets[b];
        for (base::LinkedHashLink* e = buckets[b]; e != nullptr; e = e->next, ++seen) {
            EXPECT_EQ(e->info & mask, b);
            EXPECT_EQ(e->back, slot);
            slot = &e->next;
        }
    }
    EXPECT_EQ(seen, count);

    // Unlinking through the back-link works after the move.
    Record& r = records[5];
    *r.back = r.next;
    if (r.next != nullptr) r.next->back = r.back;
    for (base::LinkedHashLink* e = buckets[r.info & mask]; e != nullptr; e = e->next) {
        EXPECT_NE(e, &r);
    }
    delete[] buckets;
}

}  // namespace
