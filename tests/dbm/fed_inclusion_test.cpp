// Exact inclusion and relations against the union oracle, on random unions
// and on unions that cover each other only together (where the zone-wise
// relation sees nothing).

#include <gtest/gtest.h>

#include "dbm/fed.h"
#include "dbm/fed_inclusion.h"
#include "fed_samples.h"
#include "union_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;

// The zones of u, each cut in two along a random constraint where that
// leaves two pieces: the same set, in more zones.
Union split(ZoneSource& source, const Union& u) {
    Union pieces;
    // A zone that closes empty on one side is dropped, so pieces may hold fewer than two zones per
    // zone of u.
    for (const Matrix& z : u) {
        const auto c = source.constraint(z.n);
        Matrix inside = z, outside = z;
        inside.lower(c.i, c.j, c.bound);
        // outside takes the complement bound on the reversed pair j, i, so the two pieces together
        // cover z.
        outside.lower(c.j, c.i, dbm::complement(c.bound));
        for (const Matrix& m : {inside, outside}) {
            if (auto closed = referenceClosure(m)) pieces.push_back(*closed);
        }
    }
    return pieces;
}

uint32_t relationBits(bool subset, bool superset) {
    // Neither side gives 0 and both give Subset | Superset; the tests compare these with
    // exactRelation's Different and Equal.
    return (subset ? uint32_t{dbm::Subset} : 0u) | (superset ? uint32_t{dbm::Superset} : 0u);
}

TEST_F(FedTest, ExactInclusionAgreesWithTheOracle) {
    ZoneSource source(71, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        // Half of each dimension's sample count; k % 3 rotates the three shapes of b.
        for (uint32_t k = 0; k < kSamples[n] / 2; ++k) {
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k);
            const Union a = randomUnion(source, n, 3);
            Union b;
            switch (k % 3) {
                case 0:
                    b = randomUnion(source, n, 3);
                    break;
                case 1:
                    // The same set cut into more zones: union inclusion holds both ways though no
                    // zone of a need lie in one zone of b.
                    b = split(source, a);
                    break;
                default:
                    // All but a strip of one zone.
                    b = split(source, a);
                    // Dropping one piece and adding a random zone leaves b covering a only
                    // sometimes.
                    b.erase(b.begin());
                    b.push_back(randomUnion(source, n, 1)[0]);
            }
            const fed_t fa = fedFrom(n, a), fb = fedFrom(n, b);
            // The oracle decides inclusion of the unions themselves, not zone by zone.
            const bool aInB = unionInUnion(a, b), bInA = unionInUnion(b, a);
            ASSERT_EQ(fa.isIncludedIn(fb), aInB);
            ASSERT_EQ(fa.exactRelation(fb), relationBits(aInB, bInA));
            ASSERT_EQ(fb.exactRelation(fa), relationBits(bInA, aInB));

            const Matrix& z = a[0];
            const bool zInB = zoneInUnion(z, b);
            bool bInZ = true;
            // Since z is one convex zone, b lies in it exactly when each zone of b does.
            for (const Matrix& m : b) bInZ = bInZ && isSubset(m, z);
            ASSERT_EQ(zoneFrom(z).isIncludedIn(fb), zInB);
            ASSERT_EQ(dbm::matrixIncludedInFederation(z.data(), n, fb), zInB);
            // b is the left side here: the Subset bit comes from bInZ and the Superset bit from
            // zInB.
            ASSERT_EQ(fb.exactRelationWithZone(zoneFrom(z)), relationBits(bInZ, zInB));
            ASSERT_EQ(fb.exactRelationWithMatrix(z.data(), n), relationBits(bInZ, zInB));
        }
    }
}

TEST_F(FedTest, ExactInclusionSeesUnionsAndEdgeCases) {
    // 0 <= x <= 2 lies in the union of [0,1] and [1,2], though in neither.
    const dbm_t wide = zoneWith(2, {{1, 0, lessEqual(2)}});
    const dbm_t low = zoneWith(2, {{1, 0, lessEqual(1)}});
    const dbm_t high = zoneWith(2, {{1, 0, lessEqual(2)}, {0, 1, lessEqual(-1)}});
    const fed_t one = fedOf(2, {wide}), halves = fedOf(2, {low, high});
    // The zone-wise relation only sees wide containing each half; the exact relation below sees
    // the sets are equal.
    EXPECT_EQ(one.relation(halves), dbm::Superset);
    EXPECT_TRUE(one.isIncludedIn(halves));
    EXPECT_TRUE(wide.isIncludedIn(halves));
    EXPECT_EQ(one.exactRelation(halves), dbm::Equal);
    EXPECT_EQ(halves.exactRelationWithZone(wide), dbm::Equal);

    // Empty sides; other dimensions.
    const fed_t none(2);
    EXPECT_TRUE(none.isIncludedIn(one));
    EXPECT_FALSE(one.isIncludedIn(none));
    // A default dbm_t(2) is expected to be empty, since it is included in an empty federation
    // while low is not.
    EXPECT_TRUE(dbm_t(2).isIncludedIn(none));
    EXPECT_FALSE(low.isIncludedIn(none));
    EXPECT_FALSE(dbm::matrixIncludedInFederation(low.matrix(), 2, none));
    EXPECT_EQ(none.exactRelation(none), dbm::Equal);
    // Differing dimensions give Different, even against an empty federation.
    EXPECT_EQ(one.exactRelation(fed_t(3)), dbm::Different);
    EXPECT_EQ(one.exactRelationWithZone(dbm_t(3)), dbm::Different);
    EXPECT_EQ(one.exactRelationWithMatrix(low.matrix(), 3), dbm::Different);
}

}  // namespace
