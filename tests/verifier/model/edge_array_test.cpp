/*
 * Tests ConstEdgeArray::intern, which maps null-terminated edge-pointer arrays of equal contents
 * to one stored copy in a table shared across calls, and IntrusiveHashTable, whose entries carry
 * their own hash and next link. The hash-table tests fix hashes to build chains of known shape,
 * then check growth, bucket choice by the top hash bits, and removal during a walk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "verifier/model/edge.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/intrusive_hash_table.h"

namespace {

using Entry = IntrusiveHashTable::Entry;

// Entries are only identified by address; edges are never read.
std::vector<std::unique_ptr<Edge>> makeEdges(int count) {
    std::vector<std::unique_ptr<Edge>> edges;
    for (int k = 0; k < count; ++k) edges.push_back(std::make_unique<Edge>());
    return edges;
}

// The intern table is cleared around each test, so counts start at zero and no stored array keeps
// this test's edge addresses past it.
class EdgeArrays : public ::testing::Test {
protected:
    void SetUp() override { ConstEdgeArray::clearInternTable(); }
    void TearDown() override { ConstEdgeArray::clearInternTable(); }
};

TEST_F(EdgeArrays, EqualArraysInternToOneCopy) {
    auto edges = makeEdges(2);
    Edge* a = edges[0].get();
    Edge* b = edges[1].get();
    Edge* first[] = {a, b, nullptr};
    Edge* second[] = {a, b, nullptr};
    Edge* reversed[] = {b, a, nullptr};

    // intern stores a copy, not the caller's array; equal contents return that same copy, while
    // the same edges in another order form a different array.
    const ConstEdgeArray interned = ConstEdgeArray::intern(first);
    EXPECT_NE(interned.get(), first);
    EXPECT_EQ(ConstEdgeArray::intern(second).get(), interned.get());
    EXPECT_NE(ConstEdgeArray::intern(reversed).get(), interned.get());
    // size counts the null terminator: two edges give 3.
    EXPECT_EQ(interned.size(), 3u);
    EXPECT_TRUE(interned.equals(second));
    EXPECT_FALSE(interned.equals(reversed));

    Edge* none[] = {nullptr};
    const ConstEdgeArray empty = ConstEdgeArray::intern(none);
    // An interned empty array is its own copy, only equal to the static empty one, which holds
    // just the terminator; a default ConstEdgeArray refers to the static one.
    EXPECT_NE(empty.get(), ConstEdgeArray::empty.get());
    EXPECT_TRUE(empty.equals(ConstEdgeArray::empty.get()));
    EXPECT_EQ(ConstEdgeArray::empty.size(), 1u);
    EXPECT_EQ(ConstEdgeArray().get(), ConstEdgeArray::empty.get());
    // Three copies are held: first, reversed and the empty one; second added nothing.
    EXPECT_EQ(ConstEdgeArray::internedCount(), 3u);

    EXPECT_FALSE(interned.allControllable());
    a->controllable = b->controllable = true;
    // allControllable holds only once every edge in the array is controllable.
    EXPECT_TRUE(interned.allControllable());
}

TEST_F(EdgeArrays, InternedArraysSurviveGrowth) {
    // 91 * 91 ordered pairs: more than twice the initial 4096 buckets.
    auto edges = makeEdges(91);
    std::vector<ConstEdgeArray> interned;
    for (auto& a : edges) {
        for (auto& b : edges) {
            Edge* pair[] = {a.get(), b.get(), nullptr};
            interned.push_back(ConstEdgeArray::intern(pair));
        }
    }
    // 8281 pairs exceed 2 × 4096 = 8192, so the table grows while interning; interning each pair
    // again returns the stored address and adds no copies.
    EXPECT_EQ(ConstEdgeArray::internedCount(), 91u * 91u);
    size_t k = 0;
    for (auto& a : edges) {
        for (auto& b : edges) {
            Edge* pair[] = {a.get(), b.get(), nullptr};
            ASSERT_EQ(ConstEdgeArray::intern(pair).get(), interned[k++].get());
        }
    }
    EXPECT_EQ(ConstEdgeArray::internedCount(), 91u * 91u);
}

// Inserts every entry with one hash, so that they form one chain, the last
// inserted first.
void insertWithOneHash(IntrusiveHashTable& table, std::vector<Entry>& entries) {
    for (Entry& entry : entries) {
        entry.hash = 0x12345678;
        table.insert(&entry);
    }
}

std::vector<Entry*> chainOf(const IntrusiveHashTable& table, uint32_t bucket) {
    std::vector<Entry*> chain;
    for (Entry* e = table.head(bucket); e != nullptr; e = e->next) chain.push_back(e);
    return chain;
}

TEST(IntrusiveHashTable, DoublesPastTwiceItsBucketsByTheTopBits) {
    std::vector<Entry> entries(8193);
    for (uint32_t k = 0; k < entries.size(); ++k) entries[k].hash = k * 2654435761u;

    IntrusiveHashTable table;
    for (uint32_t k = 0; k < 8192; ++k) table.insert(&entries[k]);
    // 8192 entries, twice the 4096 buckets, still fit; the next one doubles the table.
    EXPECT_EQ(table.bucketCount(), 4096u);
    table.insert(&entries[8192]);
    EXPECT_EQ(table.bucketCount(), 8192u);
    EXPECT_EQ(table.size(), 8193u);

    uint32_t found = 0;
    for (const Entry& entry : entries) {
        // With 8192 = 2^13 buckets an entry sits in the bucket of its hash's top 13 bits, hash >>
        // 19, and each one is found there.
        for (Entry* e = table.head(entry.hash >> 19); e != nullptr; e = e->next) {
            if (e == &entry) ++found;
        }
    }
    EXPECT_EQ(found, 8193u);
}

TEST(IntrusiveHashTable, GrowthReversesChains) {
    // Two buckets, grown at the fifth entry; all five share bucket 0 and the
    // bit that splits it.
    std::vector<Entry> entries(5);
    IntrusiveHashTable table(1);
    for (uint32_t k = 0; k < 5; ++k) {
        entries[k].hash = k << 24;
        table.insert(&entries[k]);
    }
    EXPECT_EQ(table.bucketCount(), 4u);
    // Inserted heads-first (4 3 2 1 0), then moved one by one onto the new head.
    EXPECT_EQ(chainOf(table, 0), (std::vector<Entry*>{&entries[0], &entries[1], &entries[2],
                                                      &entries[3], &entries[4]}));
}

TEST(IntrusiveHashTable, RemoveTakeAndClear) {
    std::vector<Entry> entries(3);
    IntrusiveHashTable table;
    insertWithOneHash(table, entries);
    const uint32_t bucket = table.bucketOf(0x12345678);
    // Chain: 2 1 0.
    EXPECT_EQ(table.remove(&entries[1]), &entries[0]);
    EXPECT_EQ(entries[1].next, nullptr);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.head(bucket)->next, &entries[0]);

    // Taking an empty bucket returns null and keeps the size; taking a full one hands over its
    // whole chain from the head, and the size drops by its length.
    EXPECT_EQ(table.takeBucket(bucket + 1), nullptr);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.takeBucket(bucket), &entries[2]);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.head(bucket), nullptr);

    table.insert(&entries[1]);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.head(bucket), nullptr);
    // clear empties the table but leaves the bucket count at 4096.
    EXPECT_EQ(table.bucketCount(), 4096u);
}

TEST(IntrusiveHashTable, RemoveAtUnlinksThroughTheLinkAWalkHolds) {
    std::vector<Entry> entries(4);
    IntrusiveHashTable table;
    insertWithOneHash(table, entries);
    // Chain: 3 2 1 0; the walk takes out 3 and 1.
    Entry** link = table.slot(table.bucketOf(0x12345678));
    // removeAt unlinks the entry *link points to and returns its successor, which *link now holds,
    // so the walk goes on from there.
    EXPECT_EQ(table.removeAt(link), &entries[2]);
    EXPECT_EQ(entries[3].next, nullptr);
    // Step past 2, so link holds 2's next, which points to 1.
    link = &(*link)->next;
    EXPECT_EQ(table.removeAt(link), &entries[0]);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(chainOf(table, table.bucketOf(0x12345678)),
              (std::vector<Entry*>{&entries[2], &entries[0]}));
}

}  // namespace
