// Zones: sharing and recycling of records, the intern table, the answers that
// the property tests do not pin, valuations and client bounds.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <stdexcept>
#include <vector>

#include "dbm/dbm.h"
#include "fed_samples.h"

namespace {

using dbm::clock_constraint_t;
using dbm::dbm_t;
using dbm::lessEqual;
using dbm::lessThan;
using dbm::raw_bound_t;
using dbmtest::zoneWith;

// Starts every test from the tables as the program starts with them.
class ZoneTest : public testing::Test {
protected:
    void SetUp() override { dbm::resetDbmTables(); }
};

// A zone whose record nobody else holds.
dbm_t privateCopy(const dbm_t& z) {
    dbm_t copy(z.getDimension());
    copy.assignMatrix(z.matrix(), z.getDimension());
    return copy;
}

TEST_F(ZoneTest, EmptyZonesAreTheTagsOfTheirDimension) {
    dbm_t a(3), b(3), c(4);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(a.getDimension(), 3u);
    EXPECT_EQ(a.matrix(), nullptr);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.relation(b), dbm::Equal);
    EXPECT_FALSE(a.equals(c));
    EXPECT_EQ(a.relation(c), dbm::Different);
    EXPECT_EQ(dbm_t().getDimension(), 1u);

    dbm_t z = zoneWith(3, {{1, 0, lessEqual(2)}});
    EXPECT_EQ(a.relation(z), dbm::Subset);
    EXPECT_EQ(z.relation(a), dbm::Superset);
    EXPECT_EQ(a.relationWithMatrix(z.matrix(), 3), dbm::Subset);
    EXPECT_EQ(a.relationWithMatrix(z.matrix(), 4), dbm::Different);
    dbm_t moved = std::move(z);
    EXPECT_TRUE(z.isEmpty());
    EXPECT_EQ(z.getDimension(), 3u);
    EXPECT_FALSE(moved.isEmpty());
}

TEST_F(ZoneTest, CopiesShareARecordUntilOneChanges) {
    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(3)}, {0, 1, lessEqual(-1)}});
    dbm_t copy = z;
    EXPECT_EQ(copy.matrix(), z.matrix());
    EXPECT_EQ(copy(1, 0), lessEqual(3));

    EXPECT_TRUE(copy.constrain(1, 0, lessEqual(5)));  // not tighter
    EXPECT_EQ(copy.matrix(), z.matrix());
    EXPECT_TRUE(copy.constrain(1, 0, lessEqual(2)));
    EXPECT_NE(copy.matrix(), z.matrix());
    EXPECT_EQ(z(1, 0), lessEqual(3));

    // A contradiction empties the copy only.
    copy = z;
    EXPECT_FALSE(copy.constrain(1, 0, lessThan(1)));
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(copy.getDimension(), 3u);
    EXPECT_EQ(z(0, 1), lessEqual(-1));
    EXPECT_FALSE(copy.constrain(1, 0, lessEqual(3)));
}

// Each constraint alone fits the shared bounds; together they do not, which
// only the closure of the copy finds: the copy goes back to its free list.
TEST_F(ZoneTest, ConstrainAllRecyclesACopyThatComesOutEmpty) {
    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(5)}, {2, 0, lessEqual(5)}});
    dbm_t copy = z;
    const clock_constraint_t together[] = {
        {0, 1, lessEqual(-3)}, {2, 0, lessEqual(1)}, {1, 2, lessEqual(1)}};
    ASSERT_EQ(dbm::recycledDbmRecords(3), 0u);
    EXPECT_FALSE(copy.constrainAll(together, 3));
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(dbm::recycledDbmRecords(3), 1u);
    EXPECT_EQ(z(1, 0), lessEqual(5));

    // A constraint that contradicts the shared bounds costs no copy.
    copy = z;
    const clock_constraint_t contradicting[] = {{2, 0, lessEqual(1)}, {0, 1, lessEqual(-6)}};
    EXPECT_FALSE(copy.constrainAll(contradicting, 2));
    EXPECT_EQ(dbm::recycledDbmRecords(3), 1u);
}

TEST_F(ZoneTest, ConstrainToValue) {
    const dbm_t z =
        zoneWith(3, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-2)}, {2, 0, lessEqual(4)}});
    dbm_t copy = z;
    EXPECT_TRUE(copy.constrainToValue(1, 2));
    EXPECT_EQ(copy.matrix(), z.matrix());
    EXPECT_TRUE(copy.constrainToValue(2, 4));
    EXPECT_EQ(copy(2, 0), lessEqual(4));
    EXPECT_EQ(copy(0, 2), lessEqual(-4));
    EXPECT_FALSE(copy.constrainToValue(2, 5));
    EXPECT_TRUE(copy.isEmpty());
}

// The answer of intersect says "replace me by the matrix", not "non-empty".
TEST_F(ZoneTest, IntersectAnswersTrueOnlyForASharedStrictSuperset) {
    const dbm_t wide = zoneWith(2, {{1, 0, lessEqual(5)}});
    const dbm_t narrow = zoneWith(2, {{1, 0, lessEqual(2)}});

    dbm_t shared = wide;
    EXPECT_TRUE(shared.intersect(narrow.matrix(), 2));
    EXPECT_EQ(shared.matrix(), wide.matrix());

    dbm_t own = privateCopy(wide);
    EXPECT_FALSE(own.intersect(narrow.matrix(), 2));
    EXPECT_TRUE(own.equals(narrow));

    shared = wide;
    shared.intersectZone(narrow);
    EXPECT_EQ(shared.matrix(), narrow.matrix());
    shared = wide;
    shared.intersectMatrix(narrow.matrix());
    EXPECT_TRUE(shared.equals(narrow));
    EXPECT_NE(shared.matrix(), narrow.matrix());

    // Inside the matrix: nothing changes; disjoint: empty without a copy.
    shared = narrow;
    EXPECT_FALSE(shared.intersect(wide.matrix(), 2));
    EXPECT_EQ(shared.matrix(), narrow.matrix());
    const dbm_t above = zoneWith(2, {{0, 1, lessThan(-2)}});
    shared = narrow;
    EXPECT_FALSE(shared.intersect(above.matrix(), 2));
    EXPECT_TRUE(shared.isEmpty());
    EXPECT_EQ(dbm::recycledDbmRecords(2), 0u);
}

TEST_F(ZoneTest, SwapCopiesUnlessTheClocksAreEqual) {
    const dbm_t equal = zoneWith(3, {{1, 2, lessEqual(0)}, {2, 1, lessEqual(0)}});
    dbm_t copy = equal;
    copy.swapClocks(1, 2);
    EXPECT_EQ(copy.matrix(), equal.matrix());

    // Exchanging two unconstrained clocks changes no bound, yet copies.
    const dbm_t free = zoneWith(3, {});
    copy = free;
    copy.swapClocks(1, 2);
    EXPECT_NE(copy.matrix(), free.matrix());
    EXPECT_TRUE(copy.equals(free));
}

TEST_F(ZoneTest, OneClockZonesShareOneRecord) {
    dbm_t a(1), b(1);
    a.setInit();
    b.setZero();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a.matrix(), b.matrix());
    EXPECT_EQ(a(0, 0), dbm::rawLeZero);

    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(2)}});
    dbm_t resized = z;
    uint32_t oldClocks[] = {0b111}, newClocks[] = {0b1}, table[32] = {7};
    resized.resize(oldClocks, newClocks, 1, table);
    EXPECT_EQ(resized.matrix(), a.matrix());
    EXPECT_EQ(table[0], 0u);
    resized = z;
    const int32_t toOld[] = {0};
    resized.resizeMapped(toOld, 1);
    EXPECT_EQ(resized.matrix(), a.matrix());
    resized.assignMatrix(z.matrix(), 3);
    resized.assignMatrix(a.matrix(), 1);
    EXPECT_EQ(resized.matrix(), a.matrix());
}

TEST_F(ZoneTest, ResizeKeepsTheKeptClocks) {
    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(1)}, {2, 0, lessEqual(2)}});
    dbm_t same = z;
    uint32_t oldClocks[] = {0b111}, newClocks[] = {0b1101}, table[32];
    same.resize(oldClocks, oldClocks, 1, table);
    EXPECT_EQ(same.matrix(), z.matrix());

    // Clock 1 goes, clock 3 comes: x2 keeps its bound at index 1.
    dbm_t resized = z;
    resized.resize(oldClocks, newClocks, 1, table);
    ASSERT_EQ(resized.getDimension(), 3u);
    EXPECT_EQ(table[2], 1u);
    EXPECT_EQ(table[3], 2u);
    EXPECT_EQ(resized(1, 0), lessEqual(2));
    EXPECT_EQ(resized(2, 0), dbm::rawInfinity);

    dbm_t empty(3);
    empty.resize(oldClocks, newClocks, 1, table);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getDimension(), 3u);
    EXPECT_EQ(table[3], 2u);
}

TEST_F(ZoneTest, InterningSharesEqualRecordsAndChangesUnintern) {
    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(2)}});
    dbm_t a = privateCopy(z), b = privateCopy(z);
    a.intern();
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 2u);  // with the one-clock zone
    b.intern();
    EXPECT_EQ(b.matrix(), a.matrix());
    EXPECT_EQ(dbm::recycledDbmRecords(3), 1u);
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 2u);

    // a alone again: it changes in place and leaves the table first.
    b.setEmpty();
    const raw_bound_t* own = a.matrix();
    a.constrain(2, 0, lessEqual(1));
    EXPECT_EQ(a.matrix(), own);
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 1u);
    dbm_t c = privateCopy(a);
    c.intern();
    EXPECT_NE(c.matrix(), a.matrix());

    // Releasing interned records takes them out of the table.
    c = dbm_t();
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 1u);
}

TEST_F(ZoneTest, TheInternTableDoublesWhenItHoldsMoreRecordsThanItsMask) {
    ASSERT_EQ(dbm::dbmTableStats().bucketMask, 32767u);
    ASSERT_EQ(dbm::dbmTableStats().internedRecords, 1u);
    std::vector<dbm_t> zones;
    // x <= k for the k-th zone, cut straight from the unconstrained zone:
    // the reference closure would be slow for so many zones.
    auto internNext = [&zones] {
        dbm_t z(2);
        z.setInit();
        z.constrain(1, 0, lessEqual(static_cast<int32_t>(zones.size())));
        z.intern();
        zones.push_back(std::move(z));
    };
    while (dbm::dbmTableStats().internedRecords < 32767) internNext();
    EXPECT_EQ(dbm::dbmTableStats().bucketMask, 32767u);
    internNext();
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 32768u);
    EXPECT_EQ(dbm::dbmTableStats().bucketMask, 65535u);
    EXPECT_TRUE(dbm::dbmTableStats().bucketsGrow);

    // Every record is still found after the move to the new buckets.
    for (uint32_t k = 0; k < zones.size(); k += 997) {
        dbm_t twin = privateCopy(zones[k]);
        twin.intern();
        EXPECT_EQ(twin.matrix(), zones[k].matrix());
    }
    zones.clear();
    EXPECT_EQ(dbm::dbmTableStats().internedRecords, 1u);
}

TEST_F(ZoneTest, RecordsAreRecycledPerDimension) {
    ASSERT_EQ(dbm::dbmTableStats().freeListHeads, 16u);
    const raw_bound_t* first;
    {
        dbm_t big(20);
        big.setInit();
        first = big.matrix();
    }
    EXPECT_EQ(dbm::dbmTableStats().freeListHeads, 28u);
    EXPECT_EQ(dbm::recycledDbmRecords(20), 1u);
    dbm_t again(20);
    again.setZero();
    EXPECT_EQ(again.matrix(), first);
    EXPECT_EQ(dbm::recycledDbmRecords(20), 0u);
    again.setEmpty();
    dbm::releaseRecycledDbmRecords();
    EXPECT_EQ(dbm::recycledDbmRecords(20), 0u);
    EXPECT_EQ(dbm::dbmTableStats().freeListHeads, 28u);
}

// Other subsystems write a record themselves and hand it to a zone.
TEST_F(ZoneTest, AdoptedRecordsAreZonesLikeAnyOther) {
    const dbm_t z = zoneWith(3, {{1, 2, lessThan(1)}});
    dbm::dbm_record_t* record = dbm::makeDbmRecord(3);
    z.copyTo(record->bounds());
    dbm_t adopted = dbm_t::adopt(record);
    EXPECT_TRUE(adopted.equals(z));
    dbm_t copy = adopted;
    copy.setInit();
    EXPECT_TRUE(adopted.equals(z));

    dbm::raw_bound_t out[9] = {};
    dbm_t(3).copyTo(out);
    EXPECT_EQ(out[0], dbm::rawEmptyMark);
    copy = adopted;
    copy.assignMatrix(z.matrix(), 3);  // already these bounds
    EXPECT_EQ(copy.matrix(), adopted.matrix());
}

TEST_F(ZoneTest, ValuationOfOneClock) {
    struct Case {
        std::initializer_list<clock_constraint_t> zone;
        double value;
    };
    const Case cases[] = {
        {{{0, 1, lessEqual(-1)}, {1, 0, lessEqual(3)}}, 1},  // 1 <= x <= 3
        {{{0, 1, lessThan(-1)}}, 2},                         // 1 < x
        {{{0, 1, lessThan(-1)}, {1, 0, lessThan(2)}}, 1.5},  // 1 < x < 2
        {{{0, 1, lessThan(-1)}, {1, 0, lessEqual(2)}}, 2},   // 1 < x <= 2
    };
    for (const Case& c : cases) {
        dbm::DoubleValuation v(2);
        zoneWith(2, c.zone).getValuation(v);
        EXPECT_EQ(v[1], c.value);
        EXPECT_EQ(v[0], 0);
    }
}

TEST_F(ZoneTest, ValuationHonoursFixedClocks) {
    // 0 <= x1 <= 3 and x2 = x1 + 1.
    const dbm_t z =
        zoneWith(3, {{1, 0, lessEqual(3)}, {2, 1, lessEqual(1)}, {1, 2, lessEqual(-1)}});
    dbm::DoubleValuation v(3);
    v[1] = 2.5;
    bool freeClocks[] = {true, false, true};
    z.getValuation(v, freeClocks);
    EXPECT_EQ(v[1], 2.5);
    EXPECT_EQ(v[2], 3.5);
    EXPECT_FALSE(freeClocks[2]);

    v[1] = 5;
    bool again[] = {true, false, true};
    try {
        z.getValuation(v, again);
        FAIL() << "no valuation fits x1 = 5";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Clock valuation");
    }
    EXPECT_FALSE(again[2]);
    try {
        dbm_t(3).getValuation(v);
        FAIL() << "an empty zone has no valuation";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No clock valuation for empty DBMs");
    }
}

TEST_F(ZoneTest, DelayToEnter) {
    const dbm_t closed = zoneWith(2, {{0, 1, lessEqual(-2)}, {1, 0, lessEqual(4)}});
    const dbm_t open = zoneWith(2, {{0, 1, lessThan(-2)}, {1, 0, lessEqual(4)}});
    const double before[] = {0, 0.5}, inside[] = {0, 3}, after[] = {0, 5};
    double delay = -1;
    EXPECT_TRUE(closed.delayToEnter(before, 2, delay));
    EXPECT_EQ(delay, 1.5);
    EXPECT_TRUE(open.delayToEnter(before, 2, delay));
    EXPECT_GT(delay, 1.5);
    EXPECT_LT(delay, 1.5 + 1e-12);
    EXPECT_TRUE(closed.delayToEnter(inside, 2, delay));
    EXPECT_EQ(delay, 0);
    EXPECT_FALSE(closed.delayToEnter(after, 2, delay));
    EXPECT_EQ(delay, DBL_MAX);
    EXPECT_FALSE(dbm_t(2).delayToEnter(before, 2, delay));
    EXPECT_EQ(delay, DBL_MAX);
}

TEST_F(ZoneTest, BoundsOfSingleClocks) {
    // x1 <= 3, x2 <= 5, x1 - x2 <= 1.
    const dbm_t z = zoneWith(3, {{1, 0, lessEqual(3)}, {2, 0, lessEqual(5)}, {1, 2, lessEqual(1)}});
    EXPECT_EQ(z.maxUpperMinusDifference(2), 5);  // max(3 - 1, 5 - 0)
    EXPECT_EQ(z.maxUpperMinusDifference(1), 3);  // max(3 - 0, 5 - 5)
    EXPECT_EQ(z.maxUpperMinusDifference(0), 0);
    EXPECT_EQ(zoneWith(3, {}).maxUpperMinusDifference(1), dbm::infinityValue);
    EXPECT_EQ(dbm_t(3).maxUpperMinusDifference(1), -dbm::infinityValue);

    EXPECT_TRUE(z.hasZeroLowerBounds());
    EXPECT_FALSE(zoneWith(3, {{0, 2, lessThan(0)}}).hasZeroLowerBounds());
    EXPECT_FALSE(dbm_t(3).hasZeroLowerBounds());

    const dbm::IntValuation point = [] {
        dbm::IntValuation p(3);
        p[1] = 3;
        p[2] = 2;
        return p;
    }();
    EXPECT_TRUE(z.containsIntPoint(point));
    EXPECT_FALSE(dbm_t(3).containsIntPoint(point));
    EXPECT_FALSE(z.containsIntArray(point.data(), 2));
}

// A client's zone: bounds that chain through every clock up to the edge of
// the range close exactly, without any sum leaving 64 bits (UBSan checks),
// and bounds at or beyond infinity change nothing.
TEST_F(ZoneTest, ClientBoundsChainUpToTheEdgeOfTheRange) {
    const uint32_t n = 6;
    const int32_t limit = dbm::maxBoundValue / 5;
    dbm_t z(n);
    z.setInit();
    for (uint32_t k = 1; k + 1 < n; ++k) {
        ASSERT_TRUE(z.constrain(k, k + 1, lessEqual(-limit)));  // x_{k+1} >= x_k + limit
        ASSERT_TRUE(z.constrain(k + 1, k, lessEqual(limit)));
    }
    ASSERT_TRUE(z.constrain(1, 0, lessEqual(limit)));
    ASSERT_TRUE(z.constrain(0, 1, lessEqual(-limit)));
    const int32_t point[] = {0, limit, 2 * limit, 3 * limit, 4 * limit, 5 * limit};
    EXPECT_TRUE(z.containsIntArray(point, n));
    EXPECT_EQ(z(n - 1, 0), lessEqual(5 * limit));

    const raw_bound_t* before = z.matrix();
    EXPECT_TRUE(z.constrain(2, 0, INT_MAX));
    EXPECT_TRUE(z.constrain(2, 0, dbm::rawInfinity));
    EXPECT_EQ(z.matrix(), before);
    EXPECT_FALSE(z.constrain(n - 1, 0, lessEqual(-limit)));
}

// A zone destroyed in the exit sequence, after everything else: the tables it
// goes back to must still be there.
TEST_F(ZoneTest, ZonesMayOutliveTheTests) {
    static dbm_t late = zoneWith(4, {{3, 0, lessEqual(1)}});
    late.intern();
    EXPECT_FALSE(late.isEmpty());
}

}  // namespace
