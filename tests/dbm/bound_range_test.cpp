// The range of bounds at its edges: results inside it are exact, results
// beyond it throw BoundOutOfRange and leave the zone or federation empty,
// empty zones stay empty, and nothing overflows on the way (UBSan checks).

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dbm/bound_out_of_range.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "fed_samples.h"

namespace {

using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;
using dbm::lessThan;
using dbm::maxBoundValue;
using namespace dbmtest;

// M is the edge of the range: the cases sit at M, one step past it, or reach past it through sums
// of bounds.
constexpr int32_t M = maxBoundValue;
// Clock 0 is the reference clock, so le(x, 0, v) reads x <= v and le(0, x, -v) reads x >= v.
constexpr uint32_t x = 1, y = 2, z = 3, w = 4;

class BoundRangeTest : public FedTest {};

// exact means the op returns true and gives result; empty means it returns false and empties the
// zone; outOfRange means it throws BoundOutOfRange and still leaves the zone empty.
enum class Outcome { exact, empty, outOfRange };

struct Case {
    const char* name;
    dbm_t start;
    std::function<bool(dbm_t&)> op;
    Outcome outcome;
    dbm_t result;  // for exact outcomes
};

// Each case runs on a zone sharing the start's record and on a private copy.
void run(const Case& c) {
    SCOPED_TRACE(c.name);
    const uint32_t n = c.start.getDimension();
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "private");
        // Taken before the op so that the last check can show that nothing was written through to
        // the start, even when the zone shares its record.
        const Matrix before = matrixOf(c.start);
        // A copy of c.start shares its record, while zoneFrom builds a separate zone from the same
        // matrix.
        dbm_t zone = shared ? c.start : zoneFrom(before);
        switch (c.outcome) {
            case Outcome::exact:
                ASSERT_TRUE(c.op(zone));
                EXPECT_TRUE(zone.equals(c.result))
                    << describe(matrixOf(zone)) << "\nexpected" << describe(matrixOf(c.result));
                EXPECT_TRUE(dbm::matrix::isWellFormed(zone.matrix(), n));
                EXPECT_FALSE(zone.toString(XYNames()).empty());
                break;
            case Outcome::empty:
                EXPECT_FALSE(c.op(zone));
                EXPECT_TRUE(zone.isEmpty());
                break;
            case Outcome::outOfRange:
                EXPECT_THROW(c.op(zone), dbm::BoundOutOfRange);
                EXPECT_TRUE(zone.isEmpty());
                break;
        }
        // The dimension survives every outcome, including the throw.
        EXPECT_EQ(zone.getDimension(), n);
        EXPECT_EQ(matrixOf(c.start), before);
    }
}

// The constraint x_i - x_j <= v (or < v).
dbm::clock_constraint_t le(uint32_t i, uint32_t j, int32_t v) {
    return {i, j, lessEqual(v)};
}
dbm::clock_constraint_t lt(uint32_t i, uint32_t j, int32_t v) {
    return {i, j, lessThan(v)};
}

TEST_F(BoundRangeTest, ConstraintsAndIntersections) {
    // The op hands back the zone's own answer, which run compares with the outcome: true in exact
    // cases, false in empty ones.
    auto constrain = [](dbm::clock_constraint_t c) {
        return [c](dbm_t& zone) { return zone.constrain(c.i, c.j, c.bound); };
    };
    auto constrainAll = [](std::vector<dbm::clock_constraint_t> cs) {
        return [cs](dbm_t& zone) {
            return zone.constrainAll(cs.data(), static_cast<uint32_t>(cs.size()));
        };
    };
    // Closure adds bounds through sums. y - x <= 5 with x <= M - 5 gives y <= M, exactly at the
    // edge, while with x <= M it gives y <= M + 5 and throws. A contradiction counts as empty even
    // when its bounds lie below the range, as in the cycle x - y <= -M, y - z <= -M, z - x <= M
    // summing to -M. Only final bounds count: x <= 1.2e9 through y is tightened to x <= 5 through
    // z and stays exact.
    const Case cases[] = {
        {"y <= 6e8, then x - y <= 6e8",
         zoneWith(3, {le(y, 0, 600000000)}),
         constrain(le(x, y, 600000000)),
         Outcome::outOfRange,
         {}},
        {"x <= M with y - x <= 5",
         zoneWith(3, {le(y, x, 5)}),
         constrain(le(x, 0, M)),
         Outcome::outOfRange,
         {}},
        {"an upper bound at the edge", zoneWith(3, {le(y, x, 5)}), constrain(le(x, 0, M - 5)),
         Outcome::exact, zoneWith(3, {le(y, x, 5), le(x, 0, M - 5)})},
        {"a strict sum one past the edge",
         zoneWith(3, {lt(y, x, 5)}),
         constrain(le(x, 0, M - 4)),
         Outcome::outOfRange,
         {}},
        {"a lower bound at the edge", zoneWith(3, {}), constrain(le(x, y, -M)), Outcome::exact,
         zoneWith(3, {le(x, y, -M)})},
        {"a lower bound past the edge",
         zoneWith(3, {le(0, x, -1)}),
         constrain(le(x, y, -M)),
         Outcome::outOfRange,
         {}},
        {"a constraint below the range that leaves a point",
         zoneWith(3, {}),
         constrain({x, y, dbm::rawMinBound - 1}),
         Outcome::outOfRange,
         {}},
        {"a constraint below the range that contradicts",
         zoneWith(3, {le(y, 0, 5)}),
         constrainAll({le(x, 0, 3), {x, y, INT_MIN}}),
         Outcome::empty,
         {}},
        {"an empty cycle whose sums run below the range",
         zoneWith(4, {}),
         constrainAll({le(x, y, -M), le(y, z, -M), le(z, x, M)}),
         Outcome::empty,
         {}},
        {"a sum out of range on the way, a bound in range in the end", zoneWith(5, {}),
         constrainAll({le(x, y, 600000000), le(y, 0, 600000000), le(x, z, 0), le(z, 0, 5)}),
         Outcome::exact,
         zoneWith(5, {le(x, y, 600000000), le(y, 0, 600000000), le(x, z, 0), le(z, 0, 5)})},
        {"x = M", zoneWith(3, {}), [](dbm_t& zone) { return zone.constrainToValue(x, M); },
         Outcome::exact, zoneWith(3, {le(x, 0, M), le(0, x, -M)})},
        {"x = M + 1",
         zoneWith(3, {}),
         [](dbm_t& zone) { return zone.constrainToValue(x, M + 1); },
         Outcome::outOfRange,
         {}},
        {"intersection beyond the edge",
         zoneWith(3, {le(y, x, 5)}),
         [](dbm_t& zone) {
             // The op's own result is fixed at true; y - x <= 5 met with x <= M gives y <= M + 5,
             // so the throw decides the case.
             zone.intersectZone(zoneWith(3, {le(x, 0, M)}));
             return true;
         },
         Outcome::outOfRange,
         {}},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(BoundRangeTest, ResetsAndShifts) {
    auto update = [](uint32_t to, uint32_t from, int32_t v) {
        // updateClock(to, from, v) sets to := from + v, as the case names read, and the op returns
        // true, so only a throw and the resulting zone decide each case.
        return [=](dbm_t& zone) {
            zone.updateClock(to, from, v);
            return true;
        };
    };
    auto reset = [](int32_t v) {
        return [v](dbm_t& zone) {
            zone.resetClock(x, v);
            return true;
        };
    };
    // A reset to M fits, while 2^30 and -1 throw. With y <= 5, x := y + (M - 5) puts x <= M at the
    // edge and M - 4 one past it; x := x + (M - 5) with x in 0..5 gives x in M - 5..M.
    const Case cases[] = {
        {"x := M", zoneWith(3, {le(y, 0, 3)}), reset(M), Outcome::exact,
         zoneWith(3, {le(y, 0, 3), le(x, 0, M), le(0, x, -M)})},
        {"x := 2^30", zoneWith(3, {}), reset(1 << 30), Outcome::outOfRange, {}},
        {"x := -1", zoneWith(3, {}), reset(-1), Outcome::outOfRange, {}},
        {"x := y + (M - 5) with y <= 5", zoneWith(3, {le(y, 0, 5)}), update(x, y, M - 5),
         Outcome::exact, zoneWith(3, {le(y, 0, 5), le(x, y, M - 5), le(y, x, 5 - M)})},
        {"x := y + (M - 4) with y <= 5",
         zoneWith(3, {le(y, 0, 5)}),
         update(x, y, M - 4),
         Outcome::outOfRange,
         {}},
        {"x := y - 2^31", zoneWith(3, {}), update(x, y, INT_MIN), Outcome::outOfRange, {}},
        {"x := x + (M - 5) with x <= 5", zoneWith(3, {le(x, 0, 5)}), update(x, x, M - 5),
         Outcome::exact, zoneWith(3, {le(x, 0, M), le(0, x, 5 - M)})},
        {"x := x + M with x <= 5",
         zoneWith(3, {le(x, 0, 5)}),
         update(x, x, M),
         Outcome::outOfRange,
         {}},
    };
    for (const Case& c : cases) run(c);
}

// Random constraints at and near the edges of the range, in dimensions 2 to
// 12 (rows shorter and longer than the kernels' blocks): closing them all at once, or constraining
// a zone by them, agrees with the reference on emptiness, on the closure, and on leaving the range.
TEST_F(BoundRangeTest, ClosuresNearTheEdgesAgreeWithTheReference) {
    std::mt19937 rng(2024);
    // M / 2 + 1 appears twice, so it is drawn twice as often; two such bounds add up to more than
    // M whether M is odd or even.
    const int32_t values[] = {M, M - 1, M / 2, M / 2 + 1, M / 2 + 1, 3, 0, -3, -M / 2, -M};
    auto pick = [&](uint32_t size) {
        return std::uniform_int_distribution<uint32_t>(0, size - 1)(rng);
    };
    uint32_t outcomes[3] = {};
    for (int round = 0; round < 3000; ++round) {
        // pick(11) gives 0 to 10, so dimensions run from 2 to 12.
        const uint32_t n = 2 + pick(11);
        std::vector<dbm::clock_constraint_t> constraints;
        Matrix m(n);
        // Between 1 and n constraints on random pairs, i and j possibly equal; each is kept both
        // in the list and in m for the reference.
        for (uint32_t k = 1 + pick(n); k > 0; --k) {
            const uint32_t i = pick(n), j = pick(n);
            const int32_t v = values[pick(std::size(values))];
            constraints.push_back({i, j, pick(2) ? lessEqual(v) : lessThan(v)});
            m.lower(i, j, constraints.back().bound);
        }
        SCOPED_TRACE(describe(m));
        // Emptiness is tested first, so a set that is both empty and beyond the range counts as
        // empty, matching the explicit cases above.
        const Outcome expected = isEmptySet(m)              ? Outcome::empty
                                 : closureLeavesTheRange(m) ? Outcome::outOfRange
                                                            : Outcome::exact;
        ++outcomes[static_cast<int>(expected)];
        Matrix closed = m;
        dbm_t zone(n);
        zone.setInit();
        const auto count = static_cast<uint32_t>(constraints.size());
        switch (expected) {
            case Outcome::empty:
                EXPECT_FALSE(dbm::matrix::tightenAll(closed.data(), n));
                EXPECT_FALSE(zone.constrainAll(constraints.data(), count));
                break;
            case Outcome::outOfRange:
                EXPECT_THROW(dbm::matrix::tightenAll(closed.data(), n), dbm::BoundOutOfRange);
                EXPECT_THROW(zone.constrainAll(constraints.data(), count), dbm::BoundOutOfRange);
                break;
            case Outcome::exact:
                EXPECT_TRUE(dbm::matrix::tightenAll(closed.data(), n));
                EXPECT_EQ(closed, *referenceClosure(m));
                EXPECT_TRUE(zone.constrainAll(constraints.data(), count));
                EXPECT_EQ(matrixOf(zone), *referenceClosure(m));
                break;
        }
        // Stops after the first round with a failure, so its trace is the only one printed.
        if (testing::Test::HasFailure()) return;
    }
    // Every outcome comes up often.
    for (const uint32_t times : outcomes) EXPECT_GE(times, 100u);
}

// A throw in the middle of a federation operation leaves the federation
// empty, its other holders unchanged and every node back in the pool
// (FedTest checks the pools).
TEST_F(BoundRangeTest, FederationsAreEmptiedByABoundOutOfRange) {
    // Each zone is in range alone; it is the operation that leaves the range. For instance x <= M
    // with diagonal's y - x <= 5 means y <= M + 5.
    const dbm_t small = zoneWith(3, {le(x, 0, 10)});
    const dbm_t diagonal = zoneWith(3, {le(y, x, 5)});
    const dbm_t xAtEdge = zoneWith(3, {le(x, 0, M)});
    struct FedCase {
        const char* name;
        fed_t start;
        std::function<void(fed_t&)> op;
    };
    const FedCase cases[] = {
        {"constrain, the second zone out of range", fedOf(3, {small, diagonal}),
         [](fed_t& f) { f.constrain(x, 0, lessEqual(M)); }},
        {"subtraction with a piece out of range", fedOf(3, {small, xAtEdge}),
         [](fed_t& f) { f.subtractZone(zoneWith(3, {le(x, y, -10)})); }},
        {"intersection with a later zone out of range", fedOf(3, {diagonal, small}),
         [&](fed_t& f) {
             f.intersectWith(fedOf(3, {small, xAtEdge}));
         }},
        {"x := x + M", fedOf(3, {small, diagonal}), [](fed_t& f) { f.addToClock(x, M); }},
        {"extrapolation whose closure leaves the range",
         fedOf(5, {zoneWith(5, {le(x, y, 600000000), le(y, z, 600000000), le(x, w, 450000000),
                                le(w, z, 450000000)})}),
         [](fed_t& f) {
             const int32_t lower[] = {0, 600000000, 600000000, 0, 0};
             const int32_t upper[] = {0, 0, 0, 0, 0};
             // The zone going in is in range; the case expects the closure after extrapolation to
             // leave it.
             f.extrapolateLU(lower, upper);
         }},
    };
    for (const FedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // before stays a second holder of the start's zones, and zones records them as they were,
        // so expectHandles can check that the throw changed neither.
        const fed_t before = c.start;
        const std::vector<dbm_t> zones = zonesOf(before);
        fed_t f = c.start;
        EXPECT_THROW(c.op(f), dbm::BoundOutOfRange);
        EXPECT_TRUE(f.isEmpty());
        EXPECT_EQ(f.getDimension(), before.getDimension());
        expectHandles(before, zones);
    }
}

// Zones that only subtractions or intersections out of range could merge
// or separate: the reductions keep them all, and throw nothing.
TEST_F(BoundRangeTest, ReductionsKeepZonesTheyCannotMergeInRange) {
    const std::vector<dbm_t> sets[] = {
        // The union is the hull, but hull minus the first has a piece out of
        // range.
        {zoneWith(3, {le(x, 0, M), le(x, y, -10)}),
         zoneWith(3, {le(x, 0, M), le(0, x, -3), le(x, y, -5)})},
        // The first two meet out of range; three zones make groups.
        {zoneWith(3, {le(y, x, 5)}), zoneWith(3, {le(x, 0, M)}),
         zoneWith(3, {le(0, x, -3), le(0, y, -100)})},
    };
    const std::function<void(fed_t&)> reductions[] = {
        [](fed_t& f) { f.mergeByHulls(); },
        [](fed_t& f) { f.reduceByHullComplement(); },
        [](fed_t& f) { f.reduceByGroups(); },
        [](fed_t& f) { f.removeRedundantZones(); },
    };
    for (const std::vector<dbm_t>& zones : sets) {
        for (const auto& reduce : reductions) {
            // A fresh federation for each reduction, so one reduction's result does not feed the
            // next.
            fed_t f = fedOf(3, zones);
            EXPECT_NO_THROW(reduce(f));
            // Same count and every zone still present, so nothing was merged, split or dropped.
            EXPECT_EQ(f.size(), zones.size());
            for (const dbm_t& zone : zones) EXPECT_TRUE(f.hasEqualZone(zone));
        }
    }
}

}  // namespace
