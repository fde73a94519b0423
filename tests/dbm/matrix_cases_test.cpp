// Edge cases of the matrix operations that the property tests do not pin.

#include <gtest/gtest.h>

#include "dbm/matrix_clocks.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "zone_oracle.h"

namespace {

using namespace dbmtest;
using dbm::lessEqual;
using dbm::lessThan;
using dbm::rawInfinity;
using dbm::rawLeZero;
namespace mx = dbm::matrix;

// The raw encoding is twice the value plus one when the bound is non-strict, so <=2 is 5 and <3 is
// 6; sums add values and stay strict if either side is strict: 5 + 6 gives 10, which is <5.
TEST(RawBounds, Arithmetic) {
    EXPECT_EQ(dbm::addBounds(lessEqual(2), lessThan(3)), lessThan(5));
    EXPECT_EQ(dbm::addBounds(lessEqual(2), lessThan(3)), 10);
    EXPECT_EQ(dbm::addBounds(lessEqual(2), lessEqual(3)), 11);
    // Infinity absorbs any finite bound, even a negative one, from either side.
    EXPECT_EQ(dbm::addBounds(lessEqual(-7), rawInfinity), rawInfinity);
    EXPECT_EQ(dbm::addBounds(rawInfinity, lessThan(-7)), rawInfinity);
    // Raw -1 is <=-1 (2*-1+1), so its value is -1.
    EXPECT_EQ(dbm::boundValue(-1), -1);
    EXPECT_EQ(dbm::boundValue(rawInfinity), dbm::infinityValue);
    // The complement turns x<=3 into the opposite side x>3, which is written -x<-3, and flips
    // strictness.
    EXPECT_EQ(dbm::complement(lessEqual(3)), lessThan(-3));
    EXPECT_EQ(dbm::complement(lessThan(3)), lessEqual(-3));
    EXPECT_EQ(dbm::weaken(lessThan(-2)), lessEqual(-2));
    EXPECT_EQ(dbm::weaken(rawInfinity), rawInfinity);
    // Two bounds contradict when their sum lies below <=0: <=2 plus <-2 gives <0, while <=2 plus
    // <=-2 gives <=0, which still holds.
    EXPECT_TRUE(dbm::contradicts(lessEqual(2), lessThan(-2)));
    EXPECT_FALSE(dbm::contradicts(lessEqual(2), lessEqual(-2)));
}

// The zone holds x1>=3 and x2<=4.
TEST(MatrixCases, RestrictBound) {
    const Matrix zone = zoneOf(3, {{0, 1, lessEqual(-3)}, {2, 0, lessEqual(4)}});
    Matrix m = zone;
    // A looser x2<=5 still returns true and leaves every entry as it was.
    EXPECT_TRUE(mx::restrictBound(m.data(), 3, 2, 0, lessEqual(5)));
    EXPECT_EQ(m, zone);
    // x1<=2 against x1>=3 returns false and writes the empty mark into [0][0].
    EXPECT_FALSE(mx::restrictBound(m.data(), 3, 1, 0, lessEqual(2)));
    EXPECT_EQ(m(0, 0), dbm::rawEmptyMark);
}

// One new bound is closed along the paths through it only, in O(n^2), and
// several through the clocks they touch: a flaw elsewhere in the matrix, which
// a full closure would mend, stays.
TEST(MatrixCases, ClosingFollowsOnlyTheNewBounds) {
    // Clock 3 is bounded only through clock 4, and [3][0] is never closed here.
    Matrix m(5);
    m(3, 4) = lessEqual(1);
    m(4, 0) = lessEqual(1);  // x3 <= 2 only through clock 4
    // Only paths through clocks 1 and 0 are closed, so [3][0] keeps infinity.
    ASSERT_TRUE(mx::restrictBound(m.data(), 5, 1, 0, lessEqual(5)));
    EXPECT_EQ(m(1, 0), lessEqual(5));
    EXPECT_EQ(m(3, 0), rawInfinity);
    const dbm::clock_constraint_t two[] = {{2, 0, lessEqual(4)}, {1, 2, lessEqual(0)}};
    // x2<=4 and x1-x2<=0 combine through clock 2 into x1<=4.
    ASSERT_TRUE(mx::restrictAll(m.data(), 5, two, 2));
    EXPECT_EQ(m(1, 0), lessEqual(4));
    EXPECT_EQ(m(3, 0), rawInfinity);
    // Only the full closure finds x3 <= 1 + 1 = 2.
    ASSERT_TRUE(mx::tightenAll(m.data(), 5));
    EXPECT_EQ(m(3, 0), lessEqual(2));
}

// With dimension 2 the bound's own clocks are the only ones, so there is no third clock to route a
// path through.
TEST(MatrixCases, TightenAfterBoundNeedsThreeClocks) {
    Matrix m(2);
    m(1, 0) = lessEqual(3);
    const Matrix before = m;
    // The matrix is expected to come back unchanged.
    mx::tightenAfterBound(m.data(), 2, 1, 0);
    EXPECT_EQ(m, before);
}

TEST(MatrixCases, RestrictAll) {
    const Matrix zone = zoneOf(3, {{1, 0, lessEqual(4)}});
    // A contradiction in the first constraint leaves the second unapplied.
    Matrix m = zone;
    const dbm::clock_constraint_t contradicting[] = {{0, 1, lessEqual(-5)}, {2, 0, lessEqual(1)}};
    // x1>=5 contradicts x1<=4, and restrictAll returns false at once.
    EXPECT_FALSE(mx::restrictAll(m.data(), 3, contradicting, 2));
    EXPECT_EQ(m(2, 0), rawInfinity);
    // With one tighter constraint of two the result is that of the single bound.
    Matrix single = zone, both = zone;
    // x1<=6 is looser than the zone's x1<=4, so only x2-x1<1 takes effect.
    const dbm::clock_constraint_t oneTighter[] = {{1, 0, lessEqual(6)}, {2, 1, lessThan(1)}};
    ASSERT_TRUE(mx::restrictBound(single.data(), 3, 2, 1, lessThan(1)));
    EXPECT_TRUE(mx::restrictAll(both.data(), 3, oneTighter, 2));
    EXPECT_EQ(both, single);
    // An empty list with a null pointer changes nothing and reports true.
    EXPECT_TRUE(mx::restrictAll(m.data(), 3, nullptr, 0));
}

// A cycle that only the closure finds: false, and [0][0] keeps <=0.
TEST(MatrixCases, MarkedClosureLeavesTheEmptyMarkUnwritten) {
    Matrix m(4);
    const dbm::clock_constraint_t cycle[] = {
        {1, 2, lessEqual(-1)}, {2, 3, lessEqual(0)}, {3, 1, lessEqual(0)}};
    // The three bounds sum to <=-1 around clocks 1, 2 and 3, yet no single bound contradicts the
    // entries already there.
    EXPECT_FALSE(mx::restrictAll(m.data(), 4, cycle, 3));
    EXPECT_EQ(m(0, 0), rawLeZero);
    Matrix e(4);
    Matrix d(4);
    for (const auto& c : cycle) e(c.i, c.j) = c.bound;
    // meetInto reports the same cycle as empty when it merges e into an unconstrained d.
    EXPECT_FALSE(mx::meetInto(d.data(), e.data(), 4));
}

// The zone holds x1>=2.
TEST(MatrixCases, RestrictClockToValue) {
    Matrix m = zoneOf(3, {{0, 1, lessEqual(-2)}});
    // Fixing x1 to 1 fails, and both [0][0] and the clock's own diagonal [1][1] receive the empty
    // mark.
    EXPECT_FALSE(mx::restrictClockToValue(m.data(), 3, 1, 1));
    EXPECT_EQ(m(0, 0), dbm::rawEmptyMark);
    EXPECT_EQ(m(1, 1), dbm::rawEmptyMark);
    Matrix fixed = zoneOf(3, {{0, 1, lessEqual(-2)}, {1, 0, lessEqual(2)}});
    const Matrix before = fixed;
    // x1 is already fixed to 2, so fixing it again returns true and leaves the matrix unchanged.
    EXPECT_TRUE(mx::restrictClockToValue(fixed.data(), 3, 1, 2));
    EXPECT_EQ(fixed, before);
}

TEST(MatrixCases, ComparisonsSkipTheCornerEntries) {
    // The same array is equal without being read.
    raw_bound_t one = rawLeZero;
    // The dimension 1000 is never used, because both pointers are the same array.
    EXPECT_EQ(mx::compare(&one, &one, 1000), dbm::Equal);
    EXPECT_TRUE(mx::includedIn(&one, &one, 1000));
    Matrix a = zoneOf(3, {{1, 0, lessEqual(2)}}), b = a;
    // The changed [0][0] and [2][2] are the corner entries, so the comparison below still finds
    // the matrices equal.
    b(0, 0) = dbm::rawEmptyMark;
    b(2, 2) = lessEqual(7);
    EXPECT_EQ(mx::compare(a.data(), b.data(), 3), dbm::Equal);
    EXPECT_EQ(mx::compare(a.data(), a.data(), 1), dbm::Equal);
    EXPECT_STREQ(mx::comparisonName(dbm::Different), "Different");
    EXPECT_STREQ(mx::comparisonName(dbm::Superset), "Superset");
    EXPECT_STREQ(mx::comparisonName(dbm::Subset), "Subset");
    EXPECT_STREQ(mx::comparisonName(dbm::Equal), "Equal");
    // Any code outside the four results gets the name "Error".
    EXPECT_STREQ(mx::comparisonName(4), "Error");
}

TEST(MatrixCases, PointsOnTheBoundary) {
    Matrix m(3);
    // x1 is fixed to 4; x2 stays free, so 9 is allowed.
    mx::setClock(m.data(), 3, 1, 4);
    const int32_t at[] = {0, 4, 9}, above[] = {0, 5, 9};
    EXPECT_TRUE(mx::holdsIntegerPoint(at, m.data(), 3));
    EXPECT_FALSE(mx::holdsIntegerPoint(above, m.data(), 3));

    // x1 <= 3 and x2 < 3: the margin is ten double epsilons, kept as a float.
    const Matrix z = zoneOf(3, {{1, 0, lessEqual(3)}, {2, 0, lessThan(3)}});
    // Ten double epsilons are about 2.2e-15, so 1e-15 falls inside the margin and 1e-14 outside
    // it.
    struct Case {
        double x1, x2;
        bool holds;
    } cases[] = {
        {3.0, 0.0, true},                              // on a non-strict bound
        {3.0 + 1e-15, 0.0, true},                      // within the margin above it
        {3.0 + 1e-14, 0.0, false}, {0.0, 3.0, false},  // on a strict bound
        {0.0, 3.0 - 1e-15, false}, {0.0, 3.0 - 1e-14, true},
    };
    // On the strict bound x2<3 the margin counts against the point: 3 - 1e-15 is still rejected.
    for (const Case& c : cases) {
        const double point[] = {0.0, c.x1, c.x2};
        EXPECT_EQ(mx::holdsRealPoint(point, z.data(), 3), c.holds) << c.x1 << " " << c.x2;
    }
}

TEST(MatrixCases, PastOfKeepsZeroLowerBoundsAndEarlierClocks) {
    // x1 - x2 <= 0 with x1 >= 0: pastOf has nothing to change for x1.
    Matrix m = zoneOf(
        4,
        {{1, 2, lessEqual(0)}, {0, 2, lessEqual(-2)}, {0, 3, lessEqual(-1)}, {3, 0, lessEqual(5)}});
    const Matrix before = m;
    // With 3 as the last argument, x1 and x2 keep their lower bounds of 0 and 2, while x3's lower
    // bound of 1 is reset to <=0.
    mx::pastOf(m.data(), 4, 3);
    EXPECT_EQ(m(0, 1), before(0, 1));
    EXPECT_EQ(m(0, 2), before(0, 2));
    EXPECT_EQ(m(0, 3), rawLeZero);
}

TEST(MatrixCases, ShapeQueries) {
    Matrix free(3);
    Matrix bounded = zoneOf(3, {{1, 0, lessEqual(2)}});
    Matrix lowered = zoneOf(3, {{0, 2, lessEqual(-1)}});
    Matrix open = free;
    open(1, 2) = lessEqual(1);
    open(2, 0) = lessEqual(1);  // closing would bound x1
    Matrix negative = free;
    negative(2, 2) = lessThan(0);
    // Every entry is first set to <-4, so the expected results show that setUnconstrained rewrites
    // the whole matrix, diagonal included.
    Matrix unsetUp(3);
    unsetUp.d.assign(9, lessThan(-4));
    mx::setUnconstrained(unsetUp.data(), 3);

    struct Case {
        const char* name;
        const Matrix& m;
        // Each flag is the expected result of one query, in the same order as the checks below.
        bool unconstrained, rowZeroOnly, unboundedAbove, tight, negativeCycle, wellFormed;
    } cases[] = {
        {"free", free, true, true, true, true, false, true},
        {"setUnconstrained", unsetUp, true, true, true, true, false, true},
        {"bounded", bounded, false, false, false, true, false, true},
        {"lowered", lowered, false, true, true, true, false, true},
        {"open", open, false, false, false, false, false, false},
        {"negative", negative, false, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const raw_bound_t* d = c.m.data();
        EXPECT_EQ(mx::isUnconstrained(d, 3), c.unconstrained);
        EXPECT_EQ(mx::onlyRowZeroConstrained(d, 3), c.rowZeroOnly);
        EXPECT_EQ(mx::noClockBoundedAbove(d, 3), c.unboundedAbove);
        EXPECT_EQ(mx::isTight(d, 3), c.tight);
        EXPECT_EQ(mx::hasNegativeCycle(d, 3), c.negativeCycle);
        // A diagonal of <0, as in "negative", still counts as non-positive; only a positive
        // diagonal fails this check.
        EXPECT_EQ(mx::diagonalNonPositive(d, 3), true);
        EXPECT_EQ(mx::isWellFormed(d, 3), c.wellFormed);
    }
    Matrix positive = free;
    // Row 0 holds 0 - x1 <= 1, a positive entry that only a negative clock value could need.
    positive(0, 1) = lessEqual(1);  // x1 >= -1 is no zone of clocks
    EXPECT_FALSE(mx::isWellFormed(positive.data(), 3));
    positive(1, 1) = lessEqual(1);
    EXPECT_FALSE(mx::diagonalNonPositive(positive.data(), 3));
}

TEST(MatrixCases, FirstLowerBoundChange) {
    Matrix free(3);
    // A matrix with no lower bound yields 0.
    EXPECT_EQ(mx::firstLowerBoundChange(free.data(), 3), 0u);
    // A lower bound in row 0 is the first change: row 0, column 1.
    Matrix lowered = zoneOf(3, {{0, 1, lessEqual(-1)}});
    // The result packs the row in the low 16 bits and the column above them.
    EXPECT_EQ(mx::firstLowerBoundChange(lowered.data(), 3), 0u + (1u << 16));
    Matrix difference = zoneOf(3, {{2, 1, lessEqual(0)}, {1, 0, lessEqual(5)}});
    // x2-x1<=0 at row 2, column 1 bounds x1 from below by x2.
    EXPECT_EQ(mx::firstLowerBoundChange(difference.data(), 3), 2u + (1u << 16));
    // After every lower bound is dropped, the result is 0 again, as for the free matrix.
    mx::dropAllLowerBounds(difference.data(), 3);
    EXPECT_EQ(mx::firstLowerBoundChange(difference.data(), 3), 0u);
}

TEST(MatrixCases, BoundMagnitudeMask) {
    // x1 <= 8 (raw 17), x2 > 2 (raw -4, magnitude 3), so x1 - x2 < 6 (raw 12).
    Matrix m = zoneOf(3, {{1, 0, lessEqual(8)}, {0, 2, lessThan(-2)}});
    m(2, 2) = 0x100;  // the ninth entry is left out
    // A negative raw value adds its bitwise complement, so -4 adds 3; the <=0 entries add 1, and
    // the infinite entries add nothing, leaving 31.
    EXPECT_EQ(mx::boundMagnitudeMask(m.data(), 3), 17u | 3u | 12u | 1u);
    Matrix even = zoneOf(2, {{0, 1, lessEqual(-40)}});  // raw -79
    // ~(-79) is 78.
    EXPECT_EQ(mx::boundMagnitudeMask(even.data(), 2), 78u | 1u);
}

TEST(MatrixCases, MapClocks) {
    // Old clocks {0, 1, 2, 4}, new clocks {0, 2, 3, 4, 33}.
    const uint32_t oldClocks[2] = {0b10111, 0}, newClocks[2] = {0b11101, 0b10};
    uint32_t table[64];
    std::fill(table, table + 64, 99u);
    int32_t newToOld[64];
    // The result is the number of new clocks.
    ASSERT_EQ(mx::mapClocks(oldClocks, newClocks, 2, table, newToOld), 5u);
    // table maps each new clock number to its index among the new clocks; clock 1 is gone, so
    // table[1] keeps its fill value.
    const uint32_t expectedTable[] = {0, 99, 1, 2, 3};
    EXPECT_TRUE(std::equal(expectedTable, expectedTable + 5, table));
    EXPECT_EQ(table[33], 4u);
    EXPECT_EQ(table[5], 99u);
    // Each new index holds the old index of the same clock, or -1 when the clock is new: clock 2
    // was old index 2, and clocks 3 and 33 are new.
    const int32_t expectedOld[] = {0, 2, -1, 3, -1};
    EXPECT_TRUE(std::equal(expectedOld, expectedOld + 5, newToOld));
    // Zero words still scan the first one.
    EXPECT_EQ(mx::mapClocks(oldClocks, newClocks, 0, table, newToOld), 4u);
}

// A dimension of 1 holds only the [0][0] entry.
TEST(MatrixCases, SmallDimensions) {
    raw_bound_t one[1] = {rawLeZero}, other[1] = {rawLeZero};
    EXPECT_TRUE(mx::meetInto(one, other, 1));
    // With no marked clocks given, the closure has nothing to do and reports true.
    EXPECT_TRUE(mx::tightenThroughMarked(one, 1, nullptr));
    mx::hullInto(one, other, 1);
    EXPECT_EQ(one[0], rawLeZero);
}

}  // namespace
