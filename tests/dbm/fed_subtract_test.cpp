// Subtraction: on random unions, every point of the box lies in the
// difference exactly when it lies in the first union and not in the second,
// and the pieces of one zone minus a matrix are pairwise disjoint; the other
// holders of a shared federation keep their zones. The piece order and the
// cases that need no cut are pinned, since the first zone of a federation is
// what a state shows.

#include <gtest/gtest.h>

#include "dbm/fed.h"
#include "dbm/detail/fed_subtract.h"
#include "fed_samples.h"
#include "union_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;
using dbm::lessThan;

// The zone cut by up to two random constraints that leave part of it.
Matrix partOf(ZoneSource& source, const Matrix& z) {
    Matrix part = z;
    for (int tries = 0, cuts = 0; tries < 8 && cuts < 2; ++tries) {
        const auto c = source.constraint(z.n);
        if (c.bound >= part(c.i, c.j)) continue;
        Matrix cut = part;
        cut.lower(c.i, c.j, c.bound);
        if (auto closed = referenceClosure(cut)) {
            part = *closed;
            ++cuts;
        }
    }
    return part;
}

// Calls f(n, a, b) for random unions a and b of dimensions 2 to 4.
template <typename F>
void forEachUnionPair(uint32_t seed, F f) {
    ZoneSource source(seed, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        for (uint32_t k = 0; k < kSamples[n] / 2; ++k) {
            const Union a = randomUnion(source, n, 3);
            Union b = randomUnion(source, n, 3);
            // Often parts of a's zones, so that the cuts go through them.
            for (Matrix& m : b) {
                if (source.uniform(0, 2) != 0) {
                    m = partOf(source, a[source.uniform(0, static_cast<int32_t>(a.size()) - 1)]);
                }
            }
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            f(n, a, b);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST_F(FedTest, SubtractionLeavesExactlyTheDifference) {
    forEachUnionPair(61, [](uint32_t n, const Union& a, const Union& b) {
        const fed_t other = fedFrom(n, b);
        fed_t difference = fedFrom(n, a);
        const fed_t shared = difference;
        difference.subtract(other);
        fed_t lessFirst = fedFrom(n, a);
        lessFirst.subtractZone(other.firstZone());
        // One zone minus one matrix, as pieces.
        const Union pieces = matricesOf(subtractFromZone(zoneFrom(a[0]), b[0].data(), n));
        ASSERT_EQ(matricesOf(dbm::subtractMatrices(a[0].data(), b[0].data(), n)), pieces);

        ASSERT_EQ(matricesOf(shared), a);
        ASSERT_FALSE(difference.hasEmptyZone());
        const Union left = matricesOf(difference), leftFirst = matricesOf(lessFirst);
        forEachPoint(n, kBox, [&](const Point& q) {
            const bool inA = holdersOf(a, q, kScale) > 0;
            ASSERT_EQ(holdersOf(left, q, kScale) > 0, inA && holdersOf(b, q, kScale) == 0);
            ASSERT_EQ(holdersOf(leftFirst, q, kScale) > 0, inA && !holds(b[0], q, kScale));
            ASSERT_EQ(holdersOf(pieces, q, kScale),
                      holds(a[0], q, kScale) && !holds(b[0], q, kScale));
        });
    });
}

TEST_F(FedTest, SubtractionOrderAndShortcuts) {
    const dbm_t zeroToThree = zoneWith(2, {{1, 0, lessEqual(3)}});
    const dbm_t oneToTwo = zoneWith(2, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}});
    const dbm_t aboveFive = zoneWith(2, {{0, 1, lessThan(-5)}});
    const dbm_t unconstrained = zoneWith(2, {});

    // Both bounds cut equally deep; the lower one, first in row-major order,
    // is cut first, so what is left above the subtracted zone comes first.
    fed_t f = fedOf(2, {zeroToThree});
    f.subtractZone(oneToTwo);
    expectZones(f, {zoneWith(2, {{1, 0, lessEqual(3)}, {0, 1, lessThan(-2)}}),
                    zoneWith(2, {{1, 0, lessThan(1)}})});

    // Zones the subtracted one does not touch stay, in reverse order.
    fed_t untouched = fedOf(2, {zeroToThree, oneToTwo});
    untouched.subtractZone(aboveFive);
    expectHandles(untouched, {oneToTwo, zeroToThree});

    // Subtracting the unconstrained zone, one containing every zone, or the
    // federation itself leaves nothing; an empty zone changes nothing.
    for (const dbm_t& all : {unconstrained, zeroToThree}) {
        fed_t g = fedOf(2, {zeroToThree, oneToTwo});
        g.subtractZone(all);
        EXPECT_TRUE(g.isEmpty());
        EXPECT_EQ(g.getDimension(), 2u);
    }
    fed_t self = fedOf(2, {zeroToThree});
    self.subtract(self);
    EXPECT_TRUE(self.isEmpty());
    fed_t same = fedOf(2, {zeroToThree});
    same.subtractZone(dbm_t(2));
    expectHandles(same, {zeroToThree});

    // Below two clocks every non-empty zone is the same.
    fed_t one = fedOf(1, {zoneWith(1, {})});
    one.subtractZone(zoneWith(1, {}));
    EXPECT_TRUE(one.isEmpty());

    // A zone may be subtracted from the federation that holds it.
    fed_t own = fedOf(2, {oneToTwo, zeroToThree});
    own.subtractZone(own.firstZone());
    expectZones(own, {zoneWith(2, {{1, 0, lessEqual(3)}, {0, 1, lessThan(-2)}}),
                      zoneWith(2, {{1, 0, lessThan(1)}})});

    // One zone minus a matrix: alone and shared when they do not overlap,
    // nothing for the unconstrained matrix or below two clocks.
    expectHandles(dbm::subtractFromZone(zeroToThree, aboveFive.matrix(), 2), {zeroToThree});
    EXPECT_TRUE(dbm::subtractFromZone(zeroToThree, unconstrained.matrix(), 2).isEmpty());
    EXPECT_TRUE(dbm::subtractFromZone(dbm_t(2), oneToTwo.matrix(), 2).isEmpty());
    EXPECT_TRUE(dbm::subtractMatrices(zeroToThree.matrix(), oneToTwo.matrix(), 1).isEmpty());
}

}  // namespace
