// Reductions, intersection and split extrapolation of federations: on random
// unions whose zones touch, overlap and contain each other, the reductions
// keep exactly the same set (union oracle) without adding zones and leave
// other holders alone, intersections hold the right points, and the split
// extrapolation lies between its input and the plain extrapolation. The merge
// pairs pin the gap test.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dbm/fed.h"
#include "dbm/detail/fed_reduce.h"
#include "fed_samples.h"
#include "union_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;
using dbm::lessThan;

// The zones merge-reduced as a bare list (skip 0), in a new federation.
fed_t mergeReduced(uint32_t n, const std::vector<dbm_t>& zones) {
    dbm::zone_list_t list;
    for (auto z = zones.rbegin(); z != zones.rend(); ++z) {
        list.head = dbm::newFedNode(list.head);
        list.head->zone = *z;
        ++list.size;
    }
    dbm::mergeReduce(list, n, 0);
    return fed_t::adopt(dbm::newFedRecord(n, list.size, list.head));
}

TEST_F(FedTest, MergeReduceJoinsTouchingZonesOnly) {
    // One clock x: [0,1] and (1,2] are [0,2]; [0,1) and (1,2] miss the point
    // 1; [0,1) and [1,2] do not. Of equal zones, and of a zone within
    // another, the later and the larger stay.
    const dbm_t closedLow = zoneWith(2, {{1, 0, lessEqual(1)}});
    const dbm_t openLow = zoneWith(2, {{1, 0, lessThan(1)}});
    const dbm_t openHigh = zoneWith(2, {{1, 0, lessEqual(2)}, {0, 1, lessThan(-1)}});
    const dbm_t closedHigh = zoneWith(2, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}});
    const dbm_t whole = zoneWith(2, {{1, 0, lessEqual(2)}});
    expectZones(mergeReduced(2, {closedLow, openHigh}), {whole});
    expectHandles(mergeReduced(2, {openLow, openHigh}), {openLow, openHigh});
    expectZones(mergeReduced(2, {openLow, closedHigh}), {whole});
    const dbm_t equal = zoneWith(2, {{1, 0, lessEqual(1)}});
    expectHandles(mergeReduced(2, {closedLow, equal}), {equal});
    expectHandles(mergeReduced(2, {closedLow, whole, openLow}), {whole});

    // Two clocks x, y: the lower squares of [0,2] x [0,1] merge, and the
    // grown zone then meets the upper half before it again.
    const dbm_t upperHalf =
        zoneWith(3, {{1, 0, lessEqual(2)}, {2, 0, lessEqual(2)}, {0, 2, lessThan(-1)}});
    const dbm_t leftSquare = zoneWith(3, {{1, 0, lessEqual(1)}, {2, 0, lessEqual(1)}});
    const dbm_t rightSquare =
        zoneWith(3, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}, {2, 0, lessEqual(1)}});
    expectZones(mergeReduced(3, {upperHalf, leftSquare, rightSquare}),
                {zoneWith(3, {{1, 0, lessEqual(2)}, {2, 0, lessEqual(2)}})});

    // Two clocks: squares that touch at one corner are not convex together.
    const dbm_t square = zoneWith(3, {{1, 0, lessEqual(1)}, {2, 0, lessEqual(1)}});
    const dbm_t corner = zoneWith(
        3,
        {{1, 0, lessEqual(2)}, {2, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}, {0, 2, lessEqual(-1)}});
    expectHandles(mergeReduced(3, {square, corner}), {square, corner});
}

struct Reduction {
    const char* name;
    std::function<fed_t(const fed_t&)> apply;
};

const std::vector<Reduction>& reductions() {
    static const std::vector<Reduction> table = {
        {"mergeReduce", [](const fed_t& f) { return mergeReduced(f.getDimension(), zonesOf(f)); }},
        {"removeRedundantZones",
         [](fed_t f) {
             f.removeRedundantZones();
             return f;
         }},
        {"reduceByHullComplement",
         [](fed_t f) {
             f.reduceByHullComplement();
             return f;
         }},
        {"mergeByHulls",
         [](fed_t f) {
             f.mergeByHulls();
             return f;
         }},
        {"reduceByGroups",
         [](fed_t f) {
             f.reduceByGroups();
             return f;
         }},
    };
    return table;
}

TEST_F(FedTest, ReductionsKeepTheSetWithoutAddingZones) {
    ZoneSource source(81, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        for (uint32_t k = 0; k < kSamples[n] / 2; ++k) {
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            const Union u = randomUnion(source, n, 4);
            const fed_t f = fedFrom(n, u);
            for (const Reduction& r : reductions()) {
                SCOPED_TRACE(r.name);
                const fed_t reduced = r.apply(f);
                const Union left = matricesOf(reduced);
                ASSERT_EQ(matricesOf(f), u) << "another holder's federation changed";
                ASSERT_LE(left.size(), u.size());
                ASSERT_FALSE(reduced.hasEmptyZone());
                ASSERT_TRUE(sameSet(left, u));
            }
            // The merge leaves no zone within another.
            const Union merged = matricesOf(reductions()[0].apply(f));
            for (size_t i = 0; i < merged.size(); ++i) {
                for (size_t j = 0; j < merged.size(); ++j) {
                    ASSERT_TRUE(i == j || !isSubset(merged[i], merged[j]));
                }
            }
        }
    }
}

TEST_F(FedTest, IntersectionsHoldTheRightPoints) {
    ZoneSource source(83, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        for (uint32_t k = 0; k < kSamples[n] / 2; ++k) {
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            const Union a = randomUnion(source, n, 3), b = randomUnion(source, n, 3);
            const fed_t fa = fedFrom(n, a), fb = fedFrom(n, b);
            fed_t both = fa;
            both.intersectWith(fb);
            fed_t withZone = fa;
            withZone.intersectZone(zoneFrom(b[0]));
            fed_t joined = fa;
            fed_t other = fb;
            joined.appendAllReduced(other);
            ASSERT_TRUE(other.isEmpty());
            ASSERT_LE(joined.size(), a.size() + b.size());
            Union all = a;
            all.insert(all.end(), b.begin(), b.end());
            ASSERT_TRUE(sameSet(matricesOf(joined), all));

            ASSERT_EQ(matricesOf(fa), a);
            ASSERT_FALSE(both.hasEmptyZone());
            const Union inBoth = matricesOf(both), inZone = matricesOf(withZone);
            forEachPoint(n, kBox, [&](const Point& q) {
                const bool inA = fedHolds(fa, q, kScale);
                ASSERT_EQ(fedHolds(both, q, kScale), inA && fedHolds(fb, q, kScale));
                ASSERT_EQ(fedHolds(withZone, q, kScale), inA && holds(b[0], q, kScale));
            });
        }
    }

    // With itself nothing changes; with an empty federation nothing is left.
    const fed_t f = fedOf(2, {zoneWith(2, {{1, 0, lessEqual(1)}}), zoneWith(2, {})});
    fed_t self = f;
    self.intersectWith(self);
    expectHandles(self, zonesOf(f));
    self.intersectWith(fed_t(2));
    EXPECT_TRUE(self.isEmpty());
    fed_t same = f;
    same.appendAllReduced(same);
    expectHandles(same, zonesOf(f));
}

// Model difference constraints between clocks 1 and above.
std::vector<dbm::clock_constraint_t> differenceConstraints(ZoneSource& source, uint32_t n) {
    std::vector<dbm::clock_constraint_t> list;
    for (int32_t k = n > 2 ? source.uniform(1, 3) : 0; k > 0; --k) {
        dbm::clock_constraint_t c = source.constraint(n);
        if (c.i != 0 && c.j != 0) list.push_back(c);
    }
    return list;
}

TEST_F(FedTest, SplitExtrapolationStopsAtTheConstraints) {
    ZoneSource source(87, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        std::vector<int32_t> max(n, 1);
        max[0] = 0;
        for (uint32_t k = 0; k < kSamples[n] / 2; ++k) {
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            const Union u = randomUnion(source, n, 3);
            const auto constraints = differenceConstraints(source, n);
            fed_t f = fedFrom(n, u);
            f.splitExtrapolate(constraints.data(), constraints.data() + constraints.size(),
                               max.data());
            // Between the input and the extrapolation of its zones as they
            // are, which the pieces cannot exceed.
            const Union result = matricesOf(f);
            fed_t plain = fedFrom(n, u), extrapolated = fedFrom(n, u);
            extrapolated.extrapolateMax(max.data());
            ASSERT_TRUE(unionInUnion(u, result));
            ASSERT_TRUE(unionInUnion(result, matricesOf(extrapolated)));

            // Without constraints: the extrapolation of every zone, merged.
            plain.splitExtrapolate(nullptr, nullptr, max.data());
            expectZones(plain, zonesOf(mergeReduced(n, zonesOf(extrapolated))));
        }
    }

    // The point x = 3, y = 0 with constants 1 extrapolates to y = 0, x > 1,
    // which crosses the constraint x - y <= 2; split, it stops at x > 2.
    const std::vector<int32_t> ones = {0, 1, 1};
    const dbm::clock_constraint_t xMinusY{1, 2, lessEqual(2)};
    fed_t point = fedOf(
        3, {zoneWith(3, {{1, 0, lessEqual(3)}, {0, 1, lessEqual(-3)}, {2, 0, lessEqual(0)}})});
    fed_t plain = point;
    plain.extrapolateMax(ones.data());
    expectZones(plain, {zoneWith(3, {{2, 0, lessEqual(0)}, {0, 1, lessThan(-1)}})});
    point.splitExtrapolate(&xMinusY, &xMinusY + 1, ones.data());
    expectZones(point, {zoneWith(3, {{2, 0, lessEqual(0)}, {0, 1, lessThan(-2)}})});
}

}  // namespace
