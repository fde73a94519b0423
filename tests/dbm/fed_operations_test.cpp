// Federation operations on the random samples of zone_samples.h, with lists
// of two or three zones: the operations on every zone give each zone's own
// result in the order copy-on-write leaves (reversed for a shared list, kept
// for a private one), drop emptied zones and leave the other holders alone;
// the set operations hold exactly the points they should; the zone-wise
// relation agrees with its definition over the pairs of zones.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "dbm/extrapolation.h"
#include "dbm/fed.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "fed_samples.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
namespace mx = dbm::matrix;

// The sample's zones: the zone, the other one and, when its constraints leave
// a point, the zone of the unclosed constraints.
std::vector<dbm_t> zonesOfSample(const Sample& s) {
    std::vector<dbm_t> zones = {zoneFrom(s.zone), zoneFrom(s.other)};
    // s.raw's constraints closed by the reference closure; when they leave no point the list has
    // two zones, else three.
    if (auto third = referenceClosure(s.raw)) zones.push_back(zoneFrom(*third));
    return zones;
}

// Constants for the extrapolations: c for every clock.
std::vector<int32_t> constants(uint32_t n, int32_t c) {
    std::vector<int32_t> k(n, c);
    // Clock 0 gets 0 and every other clock c; e.g. constants(3, 4) is {0, 4, 4}.
    k[0] = 0;
    return k;
}

struct PerZone {
    const char* name;
    // Answers what a constraint answers; other operations answer true.
    std::function<bool(fed_t& f, const Sample& s)> federation;
    // The same on one zone; the zone may come out empty.
    std::function<void(dbm_t& z, const Sample& s)> zone;
    // The federation is left alone, not even made private, for this sample.
    bool (*leftAlone)(const Sample&) = [](const Sample&) { return false; };
};

template <typename F>
auto noAnswer(F f) {
    // checkPerZone compares the answer with whether any zone stays nonempty, so the operations
    // wrapped here must never empty a zone of the samples.
    return [f](fed_t& fed, const Sample& s) {
        f(fed, s);
        return true;
    };
}

// A matrix operation on a zone made private.
template <typename F>
auto onMatrix(F f) {
    // makePrivate gives the matrix to write into, so the change stays out of other holders of the
    // zone.
    return [f](dbm_t& z, const Sample& s) { f(z.makePrivate(), z.getDimension(), s); };
}

const std::vector<PerZone>& perZoneOperations() {
    // Built once. leftAlone names the samples on which the operation changes nothing: setting a
    // clock to itself, adding 0, or updating a clock from itself plus 0; addToClock's zone form is
    // updateClock from the clock itself.
    static const std::vector<PerZone> table = {
        {"constrain",
         [](fed_t& f, const Sample& s) { return f.constrain(s.x, 0, dbm::lessEqual(s.v)); },
         [](dbm_t& z, const Sample& s) { z.constrain(s.x, 0, dbm::lessEqual(s.v)); }},
        {"constrainAll",
         [](fed_t& f, const Sample& s) {
             return f.constrainAll(s.constraints.data(), s.constraints.size());
         },
         [](dbm_t& z, const Sample& s) {
             z.constrainAll(s.constraints.data(), s.constraints.size());
         }},
        {"constrainIndexed",
         [](fed_t& f, const Sample& s) {
             // The federation takes the constraint vector; the zone form takes a pointer and a
             // count.
             return f.constrainIndexed(s.renaming.data(), s.constraints);
         },
         [](dbm_t& z, const Sample& s) {
             z.constrainIndexed(s.renaming.data(), s.constraints.data(), s.constraints.size());
         }},
        {"constrainToValue", [](fed_t& f, const Sample& s) { return f.constrainToValue(s.x, s.v); },
         [](dbm_t& z, const Sample& s) { z.constrainToValue(s.x, s.v); }},
        {"up", noAnswer([](fed_t& f, const Sample&) { f.up(); }),
         [](dbm_t& z, const Sample&) { z.up(); }},
        {"down", noAnswer([](fed_t& f, const Sample&) { f.down(); }),
         [](dbm_t& z, const Sample&) { z.down(); }},
        {"freeClock", noAnswer([](fed_t& f, const Sample& s) { f.freeClock(s.x); }),
         [](dbm_t& z, const Sample& s) { z.freeClock(s.x); }},
        {"resetClock", noAnswer([](fed_t& f, const Sample& s) { f.resetClock(s.x, s.v); }),
         [](dbm_t& z, const Sample& s) { z.resetClock(s.x, s.v); }},
        {"swapClocks", noAnswer([](fed_t& f, const Sample& s) { f.swapClocks(s.x, s.y); }),
         [](dbm_t& z, const Sample& s) { z.swapClocks(s.x, s.y); }},
        {"setClockToClock",
         noAnswer([](fed_t& f, const Sample& s) { f.setClockToClock(s.x, s.y); }),
         [](dbm_t& z, const Sample& s) { z.setClockToClock(s.x, s.y); },
         [](const Sample& s) { return s.x == s.y; }},
        {"addToClock", noAnswer([](fed_t& f, const Sample& s) { f.addToClock(s.x, s.v); }),
         [](dbm_t& z, const Sample& s) { z.updateClock(s.x, s.x, s.v); },
         [](const Sample& s) { return s.v == 0; }},
        {"updateClock", noAnswer([](fed_t& f, const Sample& s) { f.updateClock(s.x, s.y, s.v); }),
         [](dbm_t& z, const Sample& s) { z.updateClock(s.x, s.y, s.v); },
         [](const Sample& s) { return s.x == s.y && s.v == 0; }},
        {"weakenAll", noAnswer([](fed_t& f, const Sample&) { f.weakenAll(); }),
         [](dbm_t& z, const Sample&) { z.weakenAll(); }},
        {"weakenRow", noAnswer([](fed_t& f, const Sample& s) { f.weakenRow(s.x); }),
         [](dbm_t& z, const Sample& s) { z.weakenRow(s.x); }},
        {"weakenColumn", noAnswer([](fed_t& f, const Sample& s) { f.weakenColumn(s.x); }),
         [](dbm_t& z, const Sample& s) { z.weakenColumn(s.x); }},
        {"dropAllLowerBounds", noAnswer([](fed_t& f, const Sample&) { f.dropAllLowerBounds(); }),
         [](dbm_t& z, const Sample&) { z.dropAllLowerBounds(); }},
        {"dropAllUpperBounds", noAnswer([](fed_t& f, const Sample&) { f.dropAllUpperBounds(); }),
         [](dbm_t& z, const Sample&) { z.dropAllUpperBounds(); }},
        {"dropLowerBoundsOf", noAnswer([](fed_t& f, const Sample& s) { f.dropLowerBoundsOf(s.x); }),
         [](dbm_t& z, const Sample& s) { z.dropLowerBoundsOf(s.x); }},
        {"dropUpperBoundsOf", noAnswer([](fed_t& f, const Sample& s) { f.dropUpperBoundsOf(s.x); }),
         [](dbm_t& z, const Sample& s) { z.dropUpperBoundsOf(s.x); }},
        {"extrapolateMax", noAnswer([](fed_t& f, const Sample& s) {
             // The upper constants double as M, with the sample's value for every clock.
             f.extrapolateMax(constants(f.getDimension(), s.v).data());
         }),
         onMatrix([](dbm::raw_bound_t* m, uint32_t n, const Sample& s) {
             mx::abstractByMaxima(m, n, constants(n, s.v).data());
         })},
        {"extrapolateLUDiagonal", noAnswer([](fed_t& f, const Sample& s) {
             const uint32_t n = f.getDimension();
             // Lower constants v and upper constants 1, the same ones the zone form passes to
             // abstractByLowerUpperWithDifferences.
             f.extrapolateLUDiagonal(constants(n, s.v).data(), constants(n, 1).data());
         }),
         onMatrix([](dbm::raw_bound_t* m, uint32_t n, const Sample& s) {
             mx::abstractByLowerUpperWithDifferences(m, n, constants(n, s.v).data(),
                                                     constants(n, 1).data());
         })},
    };
    return table;
}

void checkPerZone(const PerZone& op, const Sample& s) {
    const uint32_t n = s.zone.n;
    const std::vector<dbm_t> zones = zonesOfSample(s);
    std::vector<dbm_t> results;
    // Each zone is copied, so zones keeps the original handles for expectHandles below.
    for (dbm_t z : zones) {
        op.zone(z, s);
        // The federation drops emptied zones, so the expected list does too.
        if (!z.isEmpty()) results.push_back(z);
    }

    // Shared: the list is copied, reversed, and the other holder keeps its own.
    const fed_t keep = fedOf(n, zones);
    // shared holds the same list as keep, so the operation must copy it, and the copy comes out
    // reversed.
    fed_t shared = keep;
    ASSERT_EQ(op.federation(shared, s), !results.empty());
    if (op.leftAlone(s)) {
        // When nothing changes, the list is not even copied: shared's head is still keep's.
        ASSERT_EQ(shared.head(), keep.head());
    } else {
        expectZones(shared, std::vector<dbm_t>(results.rbegin(), results.rend()));
    }
    ASSERT_EQ(shared.getDimension(), n);
    expectHandles(keep, zones);

    // A list with no other holder is changed in place and keeps its order.
    fed_t own = fedOf(n, zones);
    ASSERT_EQ(op.federation(own, s), !results.empty());
    expectZones(own, results);
}

TEST_F(FedTest, OperationsOnEveryZoneKeepTheOrderRules) {
    forEachSample(51, [](const Sample& s) {
        for (const PerZone& op : perZoneOperations()) {
            SCOPED_TRACE(op.name);
            checkPerZone(op, s);
            // Stops the sample at the first fatal failure, so one bad operation does not flood the
            // log with its followers.
            if (testing::Test::HasFatalFailure()) return;
        }
    });
}

// Every point of the box up to four clocks: f holds it exactly when expected
// says so.
template <typename Expected>
void expectPoints(const fed_t& f, uint32_t n, Expected expected) {
    // Points are checked up to four clocks only, since the box's points grow with each clock.
    if (n > 4) return;
    forEachPoint(n, kBox, [&](const Point& q) {
        // An ASSERT inside the lambda only returns from that point, so later points check for a
        // failure first.
        if (testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(fedHolds(f, q, kScale), expected(q));
    });
}

bool isSubsetZone(const dbm_t& a, const dbm_t& b) {
    return isSubset(matrixOf(a), matrixOf(b));
}

TEST_F(FedTest, SetOperationsHoldTheRightPoints) {
    forEachSample(53, [](const Sample& s) {
        const uint32_t n = s.zone.n;
        const std::vector<dbm_t> zones = zonesOfSample(s);
        const fed_t a = fedOf(n, zones);
        const fed_t b = fedOf(n, {zoneFrom(s.other), zoneFrom(s.zone)});
        const fed_t single = fedOf(n, {zoneFrom(s.other)});

        {
            SCOPED_TRACE("unionWith");
            fed_t u = fedOf(n, {zoneFrom(s.other)});
            u.unionWith(a);
            expectPoints(u, n, [&](const Point& q) {
                return fedHolds(a, q, kScale) || holds(s.other, q, kScale);
            });
            ASSERT_FALSE(u.hasEmptyZone());
        }
        {
            SCOPED_TRACE("intersectMatrix");
            fed_t f = a;
            f.intersectMatrix(s.other.data());
            expectPoints(f, n, [&](const Point& q) {
                return fedHolds(a, q, kScale) && holds(s.other, q, kScale);
            });
            ASSERT_FALSE(f.hasEmptyZone());
        }
        {
            SCOPED_TRACE("convexHull");
            fed_t f = a;
            f.convexHull();
            // hull starts from s.zone, which is zones[0], so hulling in every zone gives the hull
            // of the whole list.
            Matrix hull = s.zone;
            for (const dbm_t& z : zones) mx::hullInto(hull.data(), z.matrix(), n);
            ASSERT_EQ(f.size(), 1u);
            ASSERT_TRUE(f.firstZone().equalsMatrix(hull.data()));
        }
        {
            SCOPED_TRACE("removeIncludedZones");
            fed_t f = fedOf(n, zones);
            fed_t more = b;
            // f now holds s.zone and s.other twice each, so there are duplicates to remove.
            f.appendAll(more);
            const fed_t before = f;
            f.removeIncludedZones();
            expectPoints(f, n, [&](const Point& q) { return fedHolds(before, q, kScale); });
            const std::vector<dbm_t> left = zonesOf(f);
            for (size_t i = 0; i < left.size(); ++i) {
                for (size_t j = 0; j < left.size(); ++j) {
                    // No zone left may be included in another, while the points stay those of
                    // before.
                    ASSERT_TRUE(i == j || !isSubsetZone(left[i], left[j]));
                }
            }
        }
        {
            SCOPED_TRACE("relation");
            for (const auto& [x, y] :
                 {std::pair(&a, &b), std::pair(&b, &a), std::pair(&a, &single)}) {
                auto insideOne = [](const fed_t& p, const fed_t& q) {
                    return std::all_of(p.begin(), p.end(), [&](const dbm_t& z) {
                        return std::any_of(q.begin(), q.end(),
                                           [&](const dbm_t& w) { return isSubsetZone(z, w); });
                    });
                };
                // The zone-wise relation: Subset when every zone of x lies in some zone of y,
                // Superset the other way round.
                const uint32_t expected = (insideOne(*x, *y) ? uint32_t{dbm::Subset} : 0u) |
                                          (insideOne(*y, *x) ? uint32_t{dbm::Superset} : 0u);
                ASSERT_EQ(x->relation(*y), expected);
            }
        }
        {
            SCOPED_TRACE("hash");
            fed_t reversed = a;
            // reversed shares a's list; a constraint of rawInfinity changes no point but makes the
            // list private, which reverses it.
            reversed.constrain(1, 0, dbm::rawInfinity);
            ASSERT_EQ(reversed.hash(3), a.hash(3));
            // With two or more zones the order did change, so equal hashes show the hash does not
            // depend on order.
            ASSERT_TRUE(reversed.size() < 2 || !reversed.firstZone().isSameHandle(a.firstZone()));
        }
    });
}

}  // namespace
