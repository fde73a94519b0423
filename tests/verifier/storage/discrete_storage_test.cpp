/*
 * Tests the integer-vector storages made by the factory. Each vector stored through `store` gets a
 * handle, and the tests read it back by length, equality and restore; storing an equal vector
 * again must give the same handle. For the compressing kind, handles are checked against exact
 * expected values: either the handle word itself, or the low half of a block's header, whose upper
 * half must hold the top 16 bits of the vector's hash. The copying kind is checked for its header
 * count, table doubling at the load limit, and a clear that empties the table while old handles
 * stay readable.
 */
#include "verifier/storage/discrete_storage.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/hash.h"
#include "base/hash_table.h"
#include "random_zones.h"
#include "verifier/storage/compress_int_storage.h"
#include "verifier/storage/copy_int_storage.h"

namespace {

using storage::DiscreteHandle;
using Values = std::vector<int32_t>;

// Each storage gets a fresh allocator of its own. With lowLoad set, the copying table test below
// sees 65536 buckets double on the 32768th entry.
base::Ref<storage::DiscreteStorage> makeStorage(int32_t kind, bool lowLoad = false) {
    return storage::createDiscreteStorage(base::Ref<base::DataAllocator>(new base::DataAllocator),
                                          lowLoad, kind);
}

// Hash over the vector's words with seed 0. It serves both as the store hash and as the reference
// for the upper header bits.
uint32_t hashOf(const Values& v) {
    return base::hashWords(v.data(), static_cast<uint32_t>(v.size()), 0);
}

DiscreteHandle store(storage::DiscreteStorage& s, const Values& v) {
    // Equal vectors always arrive here with equal hashes, so only the storage's own comparison
    // decides a match.
    return s.store(v.data(), static_cast<uint32_t>(v.size()), hashOf(v));
}

// The header word of a stored block.
uint32_t blockHeader(DiscreteHandle handle) {
    // Only meaningful for block handles: the handle is read as the address of a hash-table link
    // whose hash field is the header word.
    return reinterpret_cast<const base::HashLink*>(handle)->hash;
}

Values repeated(std::initializer_list<int32_t> pattern, uint32_t n) {
    Values v;
    while (v.size() < n) v.push_back(pattern.begin()[v.size() % pattern.size()]);
    return v;
}

// Reads the handle back every way and checks that nothing else matches it.
void expectHolds(const storage::DiscreteStorage& s, DiscreteHandle handle, const Values& v) {
    const auto n = static_cast<uint32_t>(v.size());
    EXPECT_EQ(s.length(handle), n);
    EXPECT_TRUE(s.equals(v.data(), n, handle));
    // The extra slot, preset to 12345, catches a restore that writes past the n values it reports.
    Values out(v.size() + 1, 12345);
    EXPECT_EQ(s.restore(out.data(), handle), n);
    EXPECT_EQ(Values(out.begin(), out.end() - 1), v);
    EXPECT_EQ(out.back(), 12345);
    // An empty vector has no shorter prefix and no element to change, so the mismatch checks stop
    // here.
    if (n == 0) return;
    // A proper prefix must not match, so equals has to compare the length as well as the values.
    EXPECT_FALSE(s.equals(v.data(), n - 1, handle));
    Values changed = v;
    // Flipping the lowest bit of the middle element gives a same-length vector that differs in one
    // value; for n = 1 this changes element 0.
    changed[n / 2] ^= 1;
    EXPECT_FALSE(s.equals(changed.data(), n, handle));
}

TEST(CompressIntStorage, HandleFormsHaveTheirExactValues) {
    // Either the handle itself, or for a block the low 16 bits of its header
    // (width code, long flag, count).
    struct Case {
        const char* form;
        Values values;
        uint64_t handle;
        uint32_t header;
    };
    // The cases come in pairs at each form's edge: 23 one-bit values still give an immediate
    // handle while 24 need a block, and 2047 values keep a short header while 2048 get the long
    // one.
    const Case cases[] = {
        {"empty", {}, 0, 0},
        {"constant 0", {0, 0, 0, 0, 0}, 0x15, 0},
        {"constant -1", {-1, -1, -1, -1, -1}, 0x80000015, 0},
        {"constant, one value", {0}, 0x5, 0},
        {"constant, 2048 values", repeated({0}, 2048), 0x2001, 0},
        {"single", {1}, 0x4e, 0},
        {"single, lowest", {-33554432}, 0x8000000e, 0},
        {"single, highest", {33554431}, 0x7fffffce, 0},
        {"single, beyond 26 bits", {33554432}, 0, 0x25},
        {"single, wider than 8 bits", {128}, 0x200e, 0},
        {"1-bit fields", {0, -1, -1}, 0xc32, 0},
        {"1-bit fields, 23 values", repeated({0, -1}, 23), 0x55555572, 0},
        {"1-bit fields, 24 values", repeated({0, -1}, 24), 0, 0x301},
        {"2-bit fields", {1, -2}, 0x926, 0},
        {"2-bit fields, 12 values", repeated({1, -2, 0, 1}, 12), 0x494949c6, 0},
        {"2-bit fields, 13 values", repeated({1, -2, 0, 1}, 13), 0, 0x1a1},
        {"4-bit fields", {5, 7, 0}, 0x3aba, 0},
        {"4-bit fields, 6 values", {-8, 7, 0, 1, 2, 3}, 0x19083c6a, 0},
        {"4-bit fields, 7 values", {-8, 7, 0, 1, 2, 3, 4}, 0, 0xe2},
        {"8-bit fields", {100, -100}, 0x27192e, 0},
        {"8-bit fields, 3 values", {-128, 127, 0}, 0x1fe03e, 0},
        {"8-bit fields, 4 values", {-128, 127, 0, 1}, 0, 0x83},
        {"16-bit block", {128, 0}, 0, 0x44},
        {"16-bit block, extremes", {-32768, 32767}, 0, 0x44},
        {"32-bit block", {32768, 0}, 0, 0x45},
        {"32-bit block, extremes", {INT32_MIN, INT32_MAX, 0}, 0, 0x65},
        {"short block, 2047 values", repeated({0, 1, 2}, 2047), 0, 0xffe2},
        {"long block, 2048 values", repeated({0, 1, 2}, 2048), 0, 0xa},
        {"long 32-bit block", repeated({0, 1 << 20}, 3000), 0, 0xd},
    };
    base::Ref<storage::DiscreteStorage> s = makeStorage(storage::compressIntKind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const DiscreteHandle handle = store(*s, c.values);
        // A zero header marks a case whose handle is compared as is; the empty vector expects
        // handle 0.
        if (c.header == 0) {
            EXPECT_EQ(handle, c.handle);
        } else {
            ASSERT_NE(handle, 0u);
            // Block handles are addresses with the low two bits clear, while every nonzero
            // immediate handle in the table has one of them set.
            ASSERT_EQ(handle & 3, 0u);
            EXPECT_EQ(blockHeader(handle) & 0xffff, c.header);
            // The header's upper half must equal the upper half of the vector's hash.
            EXPECT_EQ(blockHeader(handle) >> 16, hashOf(c.values) >> 16);
        }
        // A second store of the same vector must return the same handle, for immediate forms and
        // blocks alike.
        EXPECT_EQ(store(*s, c.values), handle);
        expectHolds(*s, handle, c.values);
    }
}

TEST(CopyIntStorage, BlocksHoldTheCountOrTheLongFlag) {
    struct Case {
        Values values;
        uint32_t header;
    };
    // The low header half is the count up to 0x7fff; at 0x8000 values it reads 0x8000.
    const Case cases[] = {
        {{7}, 1},
        {repeated({1, 2, 3}, 30), 30},
        {repeated({-5, 0}, 0x7fff), 0x7fff},
        {repeated({-5, 0}, 0x8000), 0x8000},
    };
    base::Ref<storage::DiscreteStorage> s = makeStorage(storage::copyIntKind);
    // The empty vector maps to handle 0 and takes no entry, as the final size check confirms.
    EXPECT_EQ(store(*s, {}), 0u);
    expectHolds(*s, 0, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size());
        const DiscreteHandle handle = store(*s, c.values);
        ASSERT_NE(handle, 0u);
        EXPECT_EQ(blockHeader(handle) & 0xffff, c.header);
        EXPECT_EQ(store(*s, c.values), handle);
        // Each vector was stored twice, so after this one release it must still read back.
        s->release(handle);
        expectHolds(*s, handle, c.values);
    }
    // Each of the four non-empty vectors holds exactly one entry despite two stores.
    EXPECT_EQ(dynamic_cast<storage::CopyIntStorage&>(*s).size(), std::size(cases));
}

// With one hash for all vectors every stored block is a candidate for every
// other, so that only the comparison of the values tells them apart.
TEST(DiscreteStorage, EqualVectorsShareOneHandleOnRandomVectors) {
    storagetest::RandomZones random(17);
    std::vector<Values> vectors;
    // Ranges run from one-bit fields up to full 32-bit values, so both storages meet narrow and
    // wide data.
    const int32_t ranges[][2] = {{0, 1},      {-1, 0},   {-2, 1},         {-8, 7},
                                 {-128, 127}, {0, 3000}, {-70000, 70000}, {INT32_MIN, INT32_MAX}};
    for (const auto& range : ranges) {
        // Lengths 0 to 30 with three vectors each, so narrow ranges repeat vectors (the three
        // empty ones at least), and a repeat must find its first handle.
        for (uint32_t n = 0; n <= 30; ++n) {
            for (int k = 0; k < 3; ++k) vectors.push_back(random.values(n, range[0], range[1]));
        }
    }
    for (int32_t kind : {storage::copyIntKind, storage::compressIntKind}) {
        for (bool sameHash : {false, true}) {
            SCOPED_TRACE(storage::discreteStorageName(kind));
            SCOPED_TRACE(sameHash ? "one hash" : "vector hashes");
            base::Ref<storage::DiscreteStorage> s = makeStorage(kind);
            std::map<Values, DiscreteHandle> handles;
            for (const Values& v : vectors) {
                const DiscreteHandle handle = s->store(v.data(), static_cast<uint32_t>(v.size()),
                                                       sameHash ? 0x5a5a0000 : hashOf(v));
                // emplace keeps the first handle seen for a vector, and any later equal vector
                // must get that same handle.
                auto [known, added] = handles.emplace(v, handle);
                ASSERT_EQ(known->second, handle);
                expectHolds(*s, handle, v);
            }
            std::map<DiscreteHandle, Values> vectorOf;
            // Inverting the map fails if two distinct vectors ever received one handle.
            for (const auto& [v, handle] : handles) {
                EXPECT_TRUE(vectorOf.emplace(handle, v).second) << "one handle for two vectors";
            }
        }
    }
}

TEST(DiscreteStorage, FactoryMakesEachKindAndFallsBackToCopies) {
    struct Case {
        int32_t kind;
        const char* name;
        bool compress;
    };
    // Every kind other than 1, out-of-range ones included, gives the copying storage. The
    // compressing storage is also a CopyIntStorage, as the cast below expects.
    const Case cases[] = {
        {0, "Copy integers", false},
        {1, "Compress integers", true},
        {2, "Copy integers", false},
        {-1, "Copy integers", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(storage::discreteStorageName(c.kind), c.name);
        base::Ref<storage::DiscreteStorage> s = makeStorage(c.kind);
        EXPECT_NE(dynamic_cast<storage::CopyIntStorage*>(s.get()), nullptr);
        EXPECT_EQ(dynamic_cast<storage::CompressIntStorage*>(s.get()) != nullptr, c.compress);
    }
}

TEST(DiscreteStorage, TableDoublesAtItsLoadLimitAndClearForgetsBlocks) {
    base::Ref<storage::DiscreteStorage> s = makeStorage(storage::copyIntKind, true);
    auto& table = dynamic_cast<storage::CopyIntStorage&>(*s);
    std::vector<DiscreteHandle> handles;
    for (int32_t k = 0; k < 32768; ++k) {
        // Just before the last of the 32768 stores the table still has 65536 buckets; that final
        // store doubles it.
        if (k == 32767) {
            EXPECT_EQ(table.bucketCount(), 65536u);
        }
        handles.push_back(store(*s, {k, -k}));
    }
    EXPECT_EQ(table.bucketCount(), 131072u);
    // After growth every vector must still map to its original handle.
    for (int32_t k = 0; k < 32768; ++k) ASSERT_EQ(store(*s, {k, -k}), handles[k]);

    s->clear();
    EXPECT_EQ(table.size(), 0u);
    // Clear empties the table, yet the old block still reads back. Storing the same vector again
    // builds a new block rather than finding the old one.
    expectHolds(*s, handles[5], {5, -5});
    EXPECT_NE(store(*s, {5, -5}), handles[5]);
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
