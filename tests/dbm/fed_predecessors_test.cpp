// Timed predecessors against a walk along the delay line of every point of
// the box: time can pass from the point into the good union without passing
// through a bad zone. The zones have integer bounds, so along the line from a
// half-integer point membership changes only at multiples of 1/2: sampling
// the delays at multiples of 1/4 sees every stretch and every end point.

#include <gtest/gtest.h>

#include <optional>

#include "dbm/fed.h"
#include "fed_samples.h"
#include "union_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;

// Far enough for every clock to pass every bound of the samples.
constexpr int64_t kLongestDelay = 12;

bool reachesAvoiding(const Union& good, const Union& bad, const Point& q) {
    constexpr int64_t scale = 2 * kScale;
    Point p = q;
    for (int64_t t = 0; t <= kLongestDelay * scale; ++t) {
        for (size_t i = 1; i < q.size(); ++i) p[i] = 2 * q[i] + t;
        if (holdersOf(bad, p, scale) > 0) return false;
        if (holdersOf(good, p, scale) > 0) return true;
    }
    return false;
}

// One to three boxes of width 0 to 2 within the first few units, so that the
// delay lines pass by and through them.
Union smallBoxes(ZoneSource& source, uint32_t n) {
    Union u;
    for (int32_t k = source.uniform(1, 3); k > 0; --k) {
        std::optional<Matrix> box;
        while (!box) {
            Matrix m(n);
            for (uint32_t i = 1; i < n; ++i) {
                const int32_t low = source.uniform(0, 3), high = low + source.uniform(0, 2);
                m.lower(0, i, source.uniform(0, 1) != 0 ? lessEqual(-low) : dbm::lessThan(-low));
                m.lower(i, 0, source.uniform(0, 1) != 0 ? lessEqual(high) : dbm::lessThan(high));
            }
            box = referenceClosure(m);
        }
        u.push_back(*box);
    }
    return u;
}

TEST_F(FedTest, TimedPredecessorsAvoidTheBadZones) {
    ZoneSource source(91, kConstant);
    for (uint32_t n = 2; n <= 3; ++n) {
        for (uint32_t k = 0; k < 24; ++k) {
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            const Union good = randomUnion(source, n, 3), bad = smallBoxes(source, n);
            const Union firstBad = {bad[0]};
            const fed_t g = fedFrom(n, good), b = fedFrom(n, bad);

            fed_t avoidingOne = g;
            avoidingOne.timedPredecessorsZone(b.firstZone());
            fed_t avoidingMatrix = g;
            avoidingMatrix.timedPredecessorsMatrix(bad[0].data(), n);
            ASSERT_EQ(matricesOf(avoidingMatrix), matricesOf(avoidingOne));
            fed_t avoidingAll = g;
            avoidingAll.timedPredecessors(b);
            ASSERT_EQ(matricesOf(g), good);
            // The predecessors, one of their zones, or the good union.
            fed_t probe = k % 3 == 0 ? avoidingAll : g;
            if (k % 3 == 1 && !avoidingAll.isEmpty()) probe.assignZone(avoidingAll.firstZone());
            ASSERT_EQ(probe.isIncludedInTimedPredecessors(g, b),
                      unionInUnion(matricesOf(probe), matricesOf(avoidingAll)));

            forEachPoint(n, kBox, [&](const Point& q) {
                const bool all = reachesAvoiding(good, bad, q);
                ASSERT_EQ(fedHolds(avoidingOne, q, kScale), reachesAvoiding(good, firstBad, q));
                ASSERT_EQ(fedHolds(avoidingAll, q, kScale), all);
            });
        }
    }
}

TEST_F(FedTest, TimedPredecessorsEdgeCases) {
    // One clock: from (2,4] time reaches [3,4] without passing [1,2].
    const dbm_t good = zoneWith(2, {{1, 0, lessEqual(4)}, {0, 1, lessEqual(-3)}});
    const dbm_t bad = zoneWith(2, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}});
    const fed_t g = fedOf(2, {good}), b = fedOf(2, {bad});
    fed_t p = g;
    p.timedPredecessors(b);
    expectZones(p, {zoneWith(2, {{1, 0, lessEqual(4)}, {0, 1, dbm::lessThan(-2)}})});
    EXPECT_TRUE(fedOf(2, {zoneWith(2, {{1, 0, lessEqual(3)}, {0, 1, lessEqual(-3)}})})
                    .isIncludedInTimedPredecessors(g, b));
    EXPECT_FALSE(
        fedOf(2, {zoneWith(2, {{1, 0, lessEqual(3)}})}).isIncludedInTimedPredecessors(g, b));

    // No bad zone: the past; the good federation as its own bad one: nothing.
    fed_t past = g;
    past.timedPredecessors(fed_t(2));
    expectZones(past, {zoneWith(2, {{1, 0, lessEqual(4)}})});
    fed_t none = g;
    none.timedPredecessors(none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(fed_t(2).isIncludedInTimedPredecessors(g, b));

    // Two clocks x, y: the past of y = 5, 0 <= x <= 2, kept as two zones
    // split at x = 1, holds 3 <= y - x <= 5, y <= 5 only as a union.
    const fed_t halves =
        fedOf(3, {zoneWith(3, {{2, 0, lessEqual(5)}, {0, 2, lessEqual(-5)}, {1, 0, lessEqual(1)}}),
                  zoneWith(3, {{2, 0, lessEqual(5)},
                               {0, 2, lessEqual(-5)},
                               {1, 0, lessEqual(2)},
                               {0, 1, lessEqual(-1)}})});
    const fed_t strip = fedOf(
        3, {zoneWith(3, {{2, 0, lessEqual(5)}, {2, 1, lessEqual(5)}, {1, 2, lessEqual(-3)}})});
    EXPECT_TRUE(strip.isIncludedInTimedPredecessors(halves, fed_t(3)));
    EXPECT_FALSE(g.isIncludedInTimedPredecessors(g, g));
}

}  // namespace
