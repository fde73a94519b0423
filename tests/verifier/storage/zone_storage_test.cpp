/*
 * Tests the zone storages for kinds 0 to 4, each used through the AbstractZoneStorage interface.
 * Storing a DBM matrix with its dimension and hash returns a handle that equal zones share; stores
 * and releases raise and lower its reference count, and the last release frees the block. Once the
 * count saturates at 0xffff, the zone is kept for good. The one-clock zone maps to the null
 * handle. Further tests check table doubling at the load limit, that clear leaves old handles
 * readable, and exact restore of a zone sample. They also check that relation, looseRelation,
 * includes and convexUnion agree with the matrix library, including when released blocks come back
 * for other zones.
 */
#include "verifier/storage/zone_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/hash.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "random_zones.h"
#include "verifier/pipeline/keys.h"
#include "verifier/storage/abstract_zone_storage.h"
#include "verifier/storage/dbm_storage.h"
#include "verifier/storage/min_dbm_storage.h"
#include "verifier/storage/simple_dbm_storage.h"

namespace {

using dbm::raw_bound_t;
using storage::AbstractZoneStorage;
using storagetest::Matrix;

constexpr int32_t kKinds[] = {0, 1, 2, 3, 4};

base::Ref<AbstractZoneStorage> makeStorage(int32_t kind, bool lowLoad = false) {
    base::Ref<storage::ZoneStorage> s = storage::createZoneStorage(
        base::Ref<base::DataAllocator>(new base::DataAllocator), lowLoad, kind);
    // Every kind is expected to derive from AbstractZoneStorage, whose size, bucketCount and
    // static referenceCount the tests read; any other result would cast to null.
    return base::Ref<AbstractZoneStorage>(dynamic_cast<AbstractZoneStorage*>(s.get()));
}

uint32_t dimensionOf(const Matrix& m) {
    uint32_t d = 0;
    while (size_t{d} * d < m.size()) ++d;
    return d;
}

uint32_t hashOf(const Matrix& m) {
    // Hash over the raw bound words with seed 0.
    return base::hashWords(m.data(), static_cast<uint32_t>(m.size()), 0);
}

const uint32_t* store(storage::ZoneStorage& s, const Matrix& m) {
    return s.store(m.data(), dimensionOf(m), hashOf(m));
}

Matrix restored(storage::ZoneStorage& s, const uint32_t* handle, uint32_t d) {
    // Zero-filled, so any entry that restore fails to write shows up in the comparison. Restore
    // must return the dimension.
    Matrix m(size_t{d} * d, 0);
    EXPECT_EQ(s.restore(m.data(), handle), d);
    return m;
}

Matrix unconstrained(uint32_t d) {
    Matrix m(size_t{d} * d);
    dbm::matrix::setUnconstrained(m.data(), d);
    return m;
}

// The zone x1 <= k, x_i - x_j <= 0 elsewhere: distinct for every k.
Matrix boundedBy(uint32_t d, int32_t k) {
    Matrix m = unconstrained(d);
    dbm::matrix::restrictBound(m.data(), d, 1, 0, dbm::lessEqual(k));
    return m;
}

TEST(ZoneStorage, StoresEqualZonesOnceAndFreesThemWithTheLastRelease) {
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> s = makeStorage(kind);
        const Matrix zone = boundedBy(4, 7);
        const uint32_t* first = store(*s, zone);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(store(*s, zone), first);
        // Two stores of the same zone share one block whose count is 2.
        EXPECT_EQ(AbstractZoneStorage::referenceCount(first), 2u);
        EXPECT_EQ(s->size(), 1u);
        EXPECT_NE(store(*s, boundedBy(4, 8)), first);
        EXPECT_EQ(s->size(), 2u);

        s->release(first);
        EXPECT_EQ(AbstractZoneStorage::referenceCount(first), 1u);
        // After one of the two releases the zone is still held and reads back unchanged.
        EXPECT_EQ(restored(*s, first, 4), zone);
        s->release(first);
        // The last release frees the block, leaving only the zone bounded by 8.
        EXPECT_EQ(s->size(), 1u);
        const uint32_t* again = store(*s, zone);
        EXPECT_EQ(s->size(), 2u);
        // The new store starts again at count 1; only contents are compared, since its address is
        // not fixed.
        EXPECT_EQ(AbstractZoneStorage::referenceCount(again), 1u);
        EXPECT_EQ(restored(*s, again, 4), zone);
    }
}

TEST(ZoneStorage, TheOneClockZoneIsTheNullHandle) {
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> s = makeStorage(kind);
        raw_bound_t one = dbm::rawLeZero;
        // The 1x1 zone holding rawLeZero is not stored: it gets nullptr, and the size stays 0.
        EXPECT_EQ(s->store(&one, 1, 0), nullptr);
        EXPECT_EQ(s->size(), 0u);
        raw_bound_t out = 0;
        EXPECT_EQ(s->restore(&out, nullptr), 1u);
        EXPECT_EQ(out, dbm::rawLeZero);
        EXPECT_EQ(s->dimension(nullptr), 1u);
        // While relations are exact, this zone and the null handle compare Equal. Once
        // exactRelation is set false, the same call answers Subset.
        EXPECT_EQ(s->relation(&one, 1, nullptr), dbm::Equal);
        // Union with the one-clock zone must leave it unchanged.
        s->convexUnion(&one, 1, nullptr);
        EXPECT_EQ(one, dbm::rawLeZero);
        s->release(nullptr);

        const bool inexact = false;
        s->setProperty(pipeline::keys::exactRelation, &inexact);
        EXPECT_EQ(s->relation(&one, 1, nullptr), dbm::Subset);
    }
}

TEST(ZoneStorage, ExactRelationKeyIsRecognisedByAddress) {
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> s = makeStorage(kind);
        const bool no = false, yes = true;
        // A key with the same text at another address is ignored, and a null value pointer changes
        // nothing, so the storage stays exact until the real key gets a value.
        const std::string sameText = pipeline::keys::exactRelation;
        s->setProperty(sameText.c_str(), &no);
        s->setProperty(pipeline::keys::exactRelation, nullptr);
        EXPECT_TRUE(s->isExact());
        s->setProperty(pipeline::keys::exactRelation, &no);
        EXPECT_FALSE(s->isExact());
        s->setProperty(pipeline::keys::exactRelation, &yes);
        EXPECT_TRUE(s->isExact());
    }
}

TEST(ZoneStorage, FactoryMakesEachKindAndFallsBackToKindOne) {
    struct Case {
        int32_t kind;
        const char* name;
        bool simple, minimal;
    };
    // Kinds 5 and -1 fall back to the kind 1 name. Every non-simple kind is a DBMStorage, and only
    // kinds 3 and 4 are MinDBMStorage.
    const Case cases[] = {
        {0, "Simple DBM copy", true, false},
        {1, "DBM copy without diagonal", false, false},
        {2, "DBM copy on int16 without diagonal", false, false},
        {3, "DBM minimal graph reduction", false, true},
        {4, "DBM minimal graph reduction on int16", false, true},
        {5, "DBM copy without diagonal", false, false},
        {-1, "DBM copy without diagonal", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(storage::zoneStorageName(c.kind), c.name);
        base::Ref<AbstractZoneStorage> s = makeStorage(c.kind);
        EXPECT_EQ(dynamic_cast<storage::SimpleDBMStorage*>(s.get()) != nullptr, c.simple);
        EXPECT_EQ(dynamic_cast<storage::DBMStorage*>(s.get()) != nullptr, !c.simple);
        EXPECT_EQ(dynamic_cast<storage::MinDBMStorage*>(s.get()) != nullptr, c.minimal);
    }
}

TEST(ZoneStorage, SaturatedCountKeepsTheZoneForever) {
    base::Ref<AbstractZoneStorage> s = makeStorage(4);
    const Matrix zone = boundedBy(3, 2);
    const uint32_t* handle = store(*s, zone);
    // 70000 stores push the count past 16 bits, where it stays at 0xffff.
    for (uint32_t k = 1; k < 70000; ++k) ASSERT_EQ(store(*s, zone), handle);
    EXPECT_EQ(AbstractZoneStorage::referenceCount(handle), 0xffffu);
    // A saturated count does not drop with releases, so the zone stays in the table and the next
    // store finds it.
    for (uint32_t k = 0; k < 70000; ++k) s->release(handle);
    EXPECT_EQ(s->size(), 1u);
    EXPECT_EQ(AbstractZoneStorage::referenceCount(handle), 0xffffu);
    EXPECT_EQ(store(*s, zone), handle);
}

TEST(ZoneStorage, TableDoublesAtItsLoadLimitAndKeepsEveryZone) {
    for (bool lowLoad : {false, true}) {
        SCOPED_TRACE(lowLoad ? "low load" : "full load");
        // Both runs start at 65536 buckets, and the table doubles on the limit-th entry: 32768
        // with low load, 65536 without.
        const uint32_t limit = lowLoad ? 32768 : 65536;
        base::Ref<AbstractZoneStorage> s = makeStorage(1, lowLoad);
        std::vector<const uint32_t*> handles;
        for (uint32_t k = 0; k + 1 < limit; ++k) {
            // boundedBy gives a distinct zone for each k, so each store adds one entry.
            handles.push_back(store(*s, boundedBy(2, static_cast<int32_t>(k))));
        }
        EXPECT_EQ(s->bucketCount(), 65536u);
        handles.push_back(store(*s, boundedBy(2, static_cast<int32_t>(limit - 1))));
        EXPECT_EQ(s->bucketCount(), 131072u);
        EXPECT_EQ(s->size(), limit);
        for (uint32_t k = 0; k < limit; ++k) {
            // After doubling, every zone must still map to the handle it had before.
            ASSERT_EQ(store(*s, boundedBy(2, static_cast<int32_t>(k))), handles[k]) << k;
        }
    }
}

TEST(ZoneStorage, ClearForgetsZonesButKeepsTheirHandlesReadable) {
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> s = makeStorage(kind);
        const Matrix zone = boundedBy(3, 5);
        const uint32_t* old = store(*s, zone);
        const uint32_t* neighbour = store(*s, boundedBy(3, 6));
        s->clear();
        EXPECT_EQ(s->size(), 0u);
        const uint32_t* fresh = store(*s, zone);
        EXPECT_NE(fresh, old);
        // Releasing handles from before the clear must not affect the new table: the size stays 1,
        // the old block still reads back, and the fresh zone is still found.
        s->release(old);
        s->release(neighbour);
        EXPECT_EQ(s->size(), 1u);
        EXPECT_EQ(restored(*s, old, 3), zone);
        EXPECT_EQ(store(*s, zone), fresh);
    }
}

// Zones of dimensions 2 to 7 with small and with wide constants (beyond 16
// bits), some unbounded above; a few fixed ones among them.
std::vector<Matrix> sampleZones() {
    storagetest::RandomZones random(15);
    std::vector<Matrix> zones;
    for (uint32_t d = 2; d <= 7; ++d) {
        zones.push_back(unconstrained(d));
        Matrix zero = unconstrained(d);
        for (uint32_t x = 1; x < d; ++x) dbm::matrix::restrictBound(zero.data(), d, x, 0, 1);
        zones.push_back(zero);
        // k % 3 == 0 picks the wide constants for 20 of the 60 random zones in each dimension.
        for (int k = 0; k < 60; ++k) zones.push_back(random.zone(d, k % 3 == 0 ? 40000 : 4));
    }
    return zones;
}

// With one hash for all zones, every stored zone is a candidate for every
// other, so that only the comparison by kind tells them apart.
TEST(ZoneStorage, RestoresEveryStoredZoneExactly) {
    const std::vector<Matrix> zones = sampleZones();
    for (int32_t kind : kKinds) {
        for (bool sameHash : {false, true}) {
            SCOPED_TRACE(storage::zoneStorageName(kind));
            SCOPED_TRACE(sameHash ? "one hash" : "zone hashes");
            base::Ref<AbstractZoneStorage> s = makeStorage(kind);
            std::map<Matrix, const uint32_t*> handles;
            for (const Matrix& zone : zones) {
                const uint32_t d = dimensionOf(zone);
                const uint32_t* handle =
                    s->store(zone.data(), d, sameHash ? 0x5a5a0000 : hashOf(zone));
                // The first handle per zone is kept; a zone repeated in the sample must map back
                // to it.
                auto [known, added] = handles.emplace(zone, handle);
                ASSERT_EQ(known->second, handle);
                ASSERT_EQ(s->dimension(handle), d);
                ASSERT_EQ(restored(*s, handle, d), zone);
                ASSERT_EQ(s->relation(zone.data(), d, handle), dbm::Equal);
            }
            // The size must equal the number of distinct zones, so no repeat created a second
            // block.
            EXPECT_EQ(s->size(), handles.size());
        }
    }
}

TEST(ZoneStorage, RelationAndHullAgreeWithTheStoredMatrix) {
    const std::vector<Matrix> zones = sampleZones();
    storagetest::RandomZones random(16);
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> exact = makeStorage(kind);
        base::Ref<AbstractZoneStorage> inexact = makeStorage(kind);
        const bool no = false;
        // Two storages per kind: one answers relations exactly, the other only decides inclusion.
        inexact->setProperty(pipeline::keys::exactRelation, &no);
        for (size_t k = 0; k < zones.size(); ++k) {
            const Matrix& stored = zones[k];
            const uint32_t d = dimensionOf(stored);
            // A given zone inside, around, equal to or apart from the stored
            // one, and its neighbours in the sample.
            Matrix inside = stored, around = stored;
            // If the meet with a random zone is empty, the stored zone itself stands in as the
            // inside case.
            if (!dbm::matrix::meetInto(inside.data(), random.zone(d, 4).data(), d)) {
                inside = stored;
            }
            dbm::matrix::hullInto(around.data(), random.zone(d, 4).data(), d);
            std::vector<Matrix> given = {stored, inside, around, random.zone(d, 4)};
            // For k = 0, k - 1 wraps to the largest size_t, which the bound check then skips.
            for (size_t j : {k - 1, k + 1}) {
                if (j < zones.size() && dimensionOf(zones[j]) == d) given.push_back(zones[j]);
            }
            // Stored zones are never released here, so repeats in the sample only raise their
            // counts.
            const uint32_t* e = store(*exact, stored);
            const uint32_t* i = store(*inexact, stored);
            for (const Matrix& g : given) {
                const dbm::relation_t r = dbm::matrix::compare(g.data(), stored.data(), d);
                ASSERT_EQ(exact->relation(g.data(), d, e), r);
                const dbm::relation_t loose = exact->looseRelation(g.data(), d, e);
                // looseRelation may answer Subset where the exact result is Equal, and must
                // otherwise agree.
                ASSERT_TRUE(loose == r || (loose == dbm::Subset && r == dbm::Equal));
                const bool included = dbm::matrix::includedIn(g.data(), stored.data(), d);
                // Without exact relations, an equal zone also reports Subset, and any zone not
                // included reports Different.
                ASSERT_EQ(inexact->relation(g.data(), d, i),
                          included ? dbm::Subset : dbm::Different);
                ASSERT_EQ(exact->includes(g.data(), d, e), included);
                Matrix expected = g, hull = g;
                dbm::matrix::hullInto(expected.data(), stored.data(), d);
                // convexUnion widens g in place and must give the same matrix as hullInto with the
                // stored zone.
                exact->convexUnion(hull.data(), d, e);
                ASSERT_EQ(hull, expected);
            }
        }
    }
}

}  // namespace

// The relation and the store keep decoded zones between calls: each zone is
// met several times, and released before the next is stored, so that its
// block (and handle) comes back for a zone that a kept decoding must not
// stand for. One hash for all makes every stored zone a candidate for every
// zone stored.
TEST(ZoneStorage, RelationAndStoreStayRightWhenReleasedBlocksComeBack) {
    storagetest::RandomZones random(17);
    const uint32_t d = 5, oneHash = 0x5a5a0000;
    for (int32_t kind : kKinds) {
        SCOPED_TRACE(storage::zoneStorageName(kind));
        base::Ref<AbstractZoneStorage> s = makeStorage(kind);
        for (int round = 0; round < 200; ++round) {
            const Matrix stored = random.zone(d, 4);
            Matrix around = stored;
            dbm::matrix::hullInto(around.data(), random.zone(d, 4).data(), d);
            const std::vector<Matrix> given = {stored, around, random.zone(d, 4)};
            // This handle may be a block released in the previous round and now reused for a
            // different zone.
            const uint32_t* handle = s->store(stored.data(), d, oneHash);
            // Three passes over the same inputs make any decoding kept between calls get reused.
            for (int meeting = 0; meeting < 3; ++meeting) {
                for (const Matrix& g : given) {
                    ASSERT_EQ(s->relation(g.data(), d, handle),
                              dbm::matrix::compare(g.data(), stored.data(), d));
                }
            }
            const Matrix other = random.zone(d, 4);
            const uint32_t* otherHandle = s->store(other.data(), d, oneHash);
            // While the first zone is still held, the second zone shares its handle only if the
            // two are equal.
            ASSERT_EQ(otherHandle == handle, other == stored);
            ASSERT_EQ(restored(*s, otherHandle, d), other);
            // Both are released so that the next round's stores can get these blocks back.
            s->release(otherHandle);
            s->release(handle);
        }
    }
}
