// Every zone operation against the matrix operation it stands for, on the
// random samples of zone_samples.h: on a shared record and on a private one
// the zone must end with exactly the matrix operation's result (emptiness
// included), hold exactly the points of the box that the result holds, leave
// the other holder's record alone, and copy the shared record exactly when a
// bound changes (a private record is changed in place); applied again to its
// own result, shared, an idempotent operation copies nothing.

#include <gtest/gtest.h>

#include <functional>

#include "dbm/dbm.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "fed_samples.h"
#include "zone_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
namespace mx = dbm::matrix;

const dbm::clock_constraint_t& firstConstraint(const Sample& s) {
    static const dbm::clock_constraint_t lowerBound{0, 1, dbm::lessEqual(-1)};
    return s.constraints.empty() ? lowerBound : s.constraints[0];
}

// The constraints the sample's unclosed matrix adds to the unconstrained zone:
// up to 2n at once.
std::vector<dbm::clock_constraint_t> manyConstraints(const Sample& s) {
    const Matrix none(s.raw.n);
    std::vector<dbm::clock_constraint_t> list;
    for (uint32_t i = 0; i < s.raw.n; ++i) {
        for (uint32_t j = 0; j < s.raw.n; ++j) {
            if (s.raw(i, j) != none(i, j)) list.push_back({i, j, s.raw(i, j)});
        }
    }
    return list;
}

struct ZoneOperation {
    const char* name;
    // Applies the operation; answers what it answered, or for operations
    // without an answer whether the zone is non-empty.
    std::function<bool(dbm_t& z, const Sample& s)> zone;
    // The matrix operation on the sample's zone; false: empty.
    std::function<bool(Matrix& m, const Sample& s)> raw;
    // Copies a shared record even where nothing changes.
    bool copiesUnchanged = false;
    // Applied twice to this sample, it changes nothing the second time.
    bool (*idempotent)(const Sample&) = [](const Sample&) { return true; };
};

// x := y + v again moves x again when x is y.
bool movesAnotherClock(const Sample& s) {
    return s.x != s.y || s.v == 0;
}

// For the operations without an answer.
template <typename F>
auto nonEmptyAfter(F f) {
    return [f](dbm_t& z, const Sample& s) {
        f(z, s);
        return !z.isEmpty();
    };
}

template <typename F>
auto alwaysNonEmpty(F f) {
    return [f](Matrix& m, const Sample& s) {
        f(m, s);
        return true;
    };
}

const std::vector<ZoneOperation>& operations() {
    static const std::vector<ZoneOperation> table = {
        {"constrain",
         [](dbm_t& z, const Sample& s) {
             const auto& c = firstConstraint(s);
             return z.constrain(c.i, c.j, c.bound);
         },
         [](Matrix& m, const Sample& s) {
             const auto& c = firstConstraint(s);
             return mx::restrictBound(m.data(), m.n, c.i, c.j, c.bound);
         }},
        {"constrainAll",
         [](dbm_t& z, const Sample& s) {
             return z.constrainAll(s.constraints.data(), s.constraints.size());
         },
         [](Matrix& m, const Sample& s) {
             return mx::restrictAll(m.data(), m.n, s.constraints.data(), s.constraints.size());
         }},
        {"constrainAll many",
         [](dbm_t& z, const Sample& s) {
             const auto list = manyConstraints(s);
             return z.constrainAll(list.data(), list.size());
         },
         [](Matrix& m, const Sample& s) {
             const auto list = manyConstraints(s);
             return mx::restrictAll(m.data(), m.n, list.data(), list.size());
         }},
        {"constrainIndexed",
         [](dbm_t& z, const Sample& s) {
             return z.constrainIndexed(s.renaming.data(), s.constraints.data(),
                                       s.constraints.size());
         },
         [](Matrix& m, const Sample& s) {
             return mx::restrictAllMapped(m.data(), m.n, s.renaming.data(), s.constraints.data(),
                                          s.constraints.size());
         }},
        {"constrainToValue", [](dbm_t& z, const Sample& s) { return z.constrainToValue(s.x, s.v); },
         [](Matrix& m, const Sample& s) {
             return mx::restrictClockToValue(m.data(), m.n, s.x, s.v);
         }},
        {"intersectMatrix",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.intersectMatrix(s.other.data()); }),
         [](Matrix& m, const Sample& s) { return mx::meetInto(m.data(), s.other.data(), m.n); }},
        {"intersectZone",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.intersectZone(zoneFrom(s.other)); }),
         [](Matrix& m, const Sample& s) { return mx::meetInto(m.data(), s.other.data(), m.n); }},
        {"up", nonEmptyAfter([](dbm_t& z, const Sample&) { z.up(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::letTimePass(m.data(), m.n); })},
        {"down", nonEmptyAfter([](dbm_t& z, const Sample&) { z.down(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::pastOf(m.data(), m.n, 1); })},
        {"freeClock", nonEmptyAfter([](dbm_t& z, const Sample& s) { z.freeClock(s.x); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) { mx::releaseClock(m.data(), m.n, s.x); })},
        {"resetClock", nonEmptyAfter([](dbm_t& z, const Sample& s) { z.resetClock(s.x, s.v); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) { mx::setClock(m.data(), m.n, s.x, s.v); })},
        {"setClockToClock",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.setClockToClock(s.x, s.y); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::setClockToClock(m.data(), m.n, s.x, s.y); })},
        {"setClockToClockPlus",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.setClockToClockPlus(s.x, s.y, s.v); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) {
             mx::setClockToClockPlus(m.data(), m.n, s.x, s.y, s.v);
         }),
         false, movesAnotherClock},
        {"updateClock",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.updateClock(s.x, s.y, s.v); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) {
             if (s.x == s.y) {
                 mx::addToClock(m.data(), m.n, s.x, s.v);
             } else {
                 mx::setClockToClockPlus(m.data(), m.n, s.x, s.y, s.v);
             }
         }),
         false, movesAnotherClock},
        {"swapClocks", nonEmptyAfter([](dbm_t& z, const Sample& s) { z.swapClocks(s.x, s.y); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::exchangeClocks(m.data(), m.n, s.x, s.y); }),
         true, [](const Sample&) { return false; }},
        {"weakenAll", nonEmptyAfter([](dbm_t& z, const Sample&) { z.weakenAll(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::weakenAll(m.data(), m.n); })},
        {"weakenRow", nonEmptyAfter([](dbm_t& z, const Sample& s) { z.weakenRow(s.x); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) { mx::weakenRow(m.data(), m.n, s.x); })},
        {"weakenColumn", nonEmptyAfter([](dbm_t& z, const Sample& s) { z.weakenColumn(s.x); }),
         alwaysNonEmpty([](Matrix& m, const Sample& s) { mx::weakenColumn(m.data(), m.n, s.x); })},
        {"dropAllLowerBounds",
         nonEmptyAfter([](dbm_t& z, const Sample&) { z.dropAllLowerBounds(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::dropAllLowerBounds(m.data(), m.n); })},
        {"dropAllUpperBounds",
         nonEmptyAfter([](dbm_t& z, const Sample&) { z.dropAllUpperBounds(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::dropAllUpperBounds(m.data(), m.n); })},
        {"dropUpperBoundsOf",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.dropUpperBoundsOf(s.x); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::dropUpperBoundsOf(m.data(), m.n, s.x); })},
        {"dropLowerBoundsOf",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.dropLowerBoundsOf(s.x); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::dropLowerBoundsOf(m.data(), m.n, s.x); })},
        {"convexUnion",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.convexUnion(s.other.data(), s.other.n); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::hullInto(m.data(), s.other.data(), m.n); })},
        {"convexUnionWith",
         nonEmptyAfter([](dbm_t& z, const Sample& s) { z.convexUnionWith(zoneFrom(s.other)); }),
         alwaysNonEmpty(
             [](Matrix& m, const Sample& s) { mx::hullInto(m.data(), s.other.data(), m.n); })},
        {"setInit", nonEmptyAfter([](dbm_t& z, const Sample&) { z.setInit(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { mx::setUnconstrained(m.data(), m.n); })},
        {"setZero", nonEmptyAfter([](dbm_t& z, const Sample&) { z.setZero(); }),
         alwaysNonEmpty([](Matrix& m, const Sample&) { m.d.assign(m.d.size(), dbm::rawLeZero); })},
    };
    return table;
}

void check(const ZoneOperation& op, const Sample& s) {
    const uint32_t n = s.zone.n;
    Matrix expected = s.zone;
    const bool nonEmpty = op.raw(expected, s);
    const bool unchanged = nonEmpty && expected == s.zone;

    const dbm_t keep = zoneFrom(s.zone);
    const dbm::raw_bound_t* shared = keep.matrix();
    dbm_t z = keep;
    ASSERT_EQ(op.zone(z, s), nonEmpty);
    ASSERT_EQ(z.isEmpty(), !nonEmpty);
    ASSERT_EQ(keep.matrix(), shared);
    ASSERT_TRUE(keep.equalsMatrix(s.zone.data()));
    if (nonEmpty) {
        ASSERT_TRUE(z.equalsMatrix(expected.data())) << "expected" << describe(expected);
        if (!op.copiesUnchanged) {
            ASSERT_EQ(z.matrix() == shared, unchanged);
        }
    }

    dbm_t own = zoneFrom(s.zone);
    const dbm::raw_bound_t* ownBounds = own.matrix();
    ASSERT_EQ(op.zone(own, s), nonEmpty);
    ASSERT_EQ(own.isEmpty(), !nonEmpty);
    if (nonEmpty) {
        ASSERT_EQ(own.matrix(), ownBounds);
        ASSERT_TRUE(own.equalsMatrix(expected.data()));
        if (op.idempotent(s)) {
            // The result already has what the operation asks: sharing it, a
            // second application must not copy.
            dbm_t again = own;
            op.zone(again, s);
            ASSERT_EQ(again.matrix(), ownBounds) << "copied on the second application";
        }
    }

    // The matrix is exact already; the points up to four clocks are enough to
    // show membership through the zone, and keep the test short.
    if (n > 4) return;
    forEachPoint(n, kBox, [&](const Point& q) {
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(z.containsRealArray(realPoint(q).data(), n),
                  nonEmpty && holds(expected, q, kScale));
    });
}

TEST(ZoneOperations, AgreeWithTheMatrixOperationsAndCopyOnlyOnChange) {
    forEachSample(41, [](const Sample& s) {
        for (const ZoneOperation& op : operations()) {
            SCOPED_TRACE(op.name);
            check(op, s);
            if (testing::Test::HasFatalFailure()) return;
        }
    });
}

// The queries against the matrix tests on the same pairs.
TEST(ZoneOperations, QueriesAgreeWithTheMatrixComparisons) {
    forEachSample(43, [](const Sample& s) {
        const uint32_t n = s.zone.n;
        const dbm_t a = zoneFrom(s.zone), b = zoneFrom(s.other);
        const dbm::relation_t r = mx::compare(s.zone.data(), s.other.data(), n);
        EXPECT_EQ(a.relation(b), r);
        EXPECT_EQ(a.relationWithMatrix(s.other.data(), n), r);
        EXPECT_EQ(a.isSubsetOf(b), (r & dbm::Subset) != 0);
        EXPECT_EQ(a.equals(b), r == dbm::Equal);
        EXPECT_EQ(a.isStrictSubsetOfMatrix(s.other.data()), r == dbm::Subset);
        EXPECT_EQ(a.isStrictSupersetOfMatrix(s.other.data()), r == dbm::Superset);
        EXPECT_EQ(a.intersects(b), mx::overlaps(s.zone.data(), s.other.data(), n));
        EXPECT_EQ(a.intersectsMatrix(s.other.data(), n), a.intersects(b));
    });
}

}  // namespace
