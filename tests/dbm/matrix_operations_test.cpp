// Every matrix operation against the reference of zone_oracle.h: for random
// closed zones of dimension 2 to 5 over small constants, each half-integer
// point of a box must lie in the result exactly when the operation's meaning
// says so, and the result must be closed. Closing operations must also give
// exactly the reference closure, emptiness included.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "dbm/matrix_clocks.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "zone_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::clock_constraint_t;
namespace mx = dbm::matrix;

// Passes each constraint's bound to m.lower without closing the result. With a renaming, the
// constraint's indices are looked up in it first, so clock c.i lands at renaming[c.i]. check
// closes the matrix afterwards through referenceClosure.
Matrix withConstraints(Matrix m, const std::vector<clock_constraint_t>& constraints,
                       const std::vector<uint32_t>* renaming = nullptr) {
    for (const clock_constraint_t& c : constraints) {
        if (renaming) {
            m.lower((*renaming)[c.i], (*renaming)[c.j], c.bound);
        } else {
            m.lower(c.i, c.j, c.bound);
        }
    }
    return m;
}

// Taking the smaller bound entry by entry gives the intersection of the two sets. The result is
// not closed, and it keeps a's dimension.
Matrix entrywiseMin(const Matrix& a, const Matrix& b) {
    Matrix r = a;
    for (uint32_t k = 0; k < r.d.size(); ++k) r.d[k] = std::min(a.d[k], b.d[k]);
    return r;
}

// The zone with the strict bounds of column x (or row x) made non-strict.
Matrix weakenedLine(const Matrix& m, uint32_t x, bool column) {
    Matrix r = m;
    for (uint32_t k = 0; k < m.n; ++k) {
        raw_bound_t& b = column ? r(k, x) : r(x, k);
        // The diagonal entry (x, x) is skipped, so only the off-diagonal bounds of the line
        // change.
        if (k != x) b = dbm::weaken(b);
    }
    return r;
}

// q is taken by value, so the caller's point stays unchanged. The expected sets below use this to
// shift or swap one coordinate of a result point back into the zone.
Point with(Point q, uint32_t x, int64_t value) {
    q[x] = value;
    return q;
}

// Every table entry sets exactly one of apply or update and exactly one of sameSetAs or contains.
// check calls apply when it is set and update otherwise, and prefers sameSetAs over contains.
struct Operation {
    const char* name;
    // Applies a closing operation to m, a copy of the sample's zone; false:
    // empty.
    std::function<bool(Matrix& m, const Sample& s)> apply = nullptr;
    // Or applies an operation that keeps the zone non-empty.
    std::function<void(Matrix& m, const Sample& s)> update = nullptr;
    // Either the result is the set of this matrix (and closing it must give
    // the result exactly)...
    std::function<Matrix(const Sample& s)> sameSetAs = nullptr;
    // ...or it holds exactly the points q for which this answers true.
    std::function<bool(const Sample& s, const Point& q)> contains = nullptr;
};

// The table is a function-local static, built once on first call, so the returned reference stays
// valid for every test.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {.name = "tightenAll",
         .apply =
             [](Matrix& m, const Sample& s) {
                 // This entry discards the copy of s.zone and starts from s.raw. Its expected
                 // result is the reference closure of that same matrix, so the closing routine
                 // itself is under test.
                 m = s.raw;
                 return mx::tightenAll(m.data(), m.n);
             },
         .sameSetAs = [](const Sample& s) { return s.raw; }},
        {.name = "restrictBound",
         .apply =
             [](Matrix& m, const Sample& s) {
                 // With no constraints, a fallback bound on entry (0, 1) is applied. Raw 1 prints
                 // as <=0, so the bound reads x0 - x1 <= 0. The expected set then stays s.zone, so
                 // that bound must leave the zone unchanged.
                 const clock_constraint_t& c =
                     s.constraints.empty() ? clock_constraint_t{0, 1, 1} : s.constraints[0];
                 return mx::restrictBound(m.data(), m.n, c.i, c.j, c.bound);
             },
         .sameSetAs =
             [](const Sample& s) {
                 // min(1, size) takes the first constraint, or an empty range when there is none,
                 // matching the constraint applied above.
                 std::vector<clock_constraint_t> first(
                     s.constraints.begin(),
                     s.constraints.begin() + std::min<size_t>(1, s.constraints.size()));
                 return withConstraints(s.zone, first);
             }},
        {.name = "restrictAll",
         .apply =
             [](Matrix& m, const Sample& s) {
                 return mx::restrictAll(m.data(), m.n, s.constraints.data(), s.constraints.size());
             },
         .sameSetAs = [](const Sample& s) { return withConstraints(s.zone, s.constraints); }},
        {.name = "restrictAllMapped",
         .apply =
             [](Matrix& m, const Sample& s) {
                 // The constraints are mapped through s.renaming, as in the expectation built by
                 // withConstraints with &s.renaming.
                 return mx::restrictAllMapped(m.data(), m.n, s.renaming.data(),
                                              s.constraints.data(), s.constraints.size());
             },
         .sameSetAs =
             [](const Sample& s) { return withConstraints(s.zone, s.constraints, &s.renaming); }},
        {.name = "restrictBoundMarked+tightenThroughMarked",
         .apply =
             [](Matrix& m, const Sample& s) {
                 // clocks collects what the restrictBoundMarked calls mark and starts empty.
                 // tightenThroughMarked reads it only after the last restriction. An early false
                 // means the zone became empty, and check expects the reference closure to agree.
                 uint32_t clocks[1] = {0};
                 for (const clock_constraint_t& c : s.constraints) {
                     if (!mx::restrictBoundMarked(m.data(), m.n, c.i, c.j, c.bound, clocks)) {
                         return false;
                     }
                 }
                 return mx::tightenThroughMarked(m.data(), m.n, clocks);
             },
         .sameSetAs = [](const Sample& s) { return withConstraints(s.zone, s.constraints); }},
        {.name = "restrictClockToValue",
         .apply = [](Matrix& m,
                     const Sample& s) { return mx::restrictClockToValue(m.data(), m.n, s.x, s.v); },
         .sameSetAs =
             [](const Sample& s) {
                 // The two entries bound x above by v and below by v, so the expected set is the
                 // zone with x fixed at exactly v.
                 Matrix r = s.zone;
                 r.lower(s.x, 0, dbm::lessEqual(s.v));
                 r.lower(0, s.x, dbm::lessEqual(-s.v));
                 return r;
             }},
        {.name = "meetInto",
         .apply = [](Matrix& m,
                     const Sample& s) { return mx::meetInto(m.data(), s.other.data(), m.n); },
         .sameSetAs = [](const Sample& s) { return entrywiseMin(s.zone, s.other); }},
        {.name = "meetWeakened",
         .apply =
             [](Matrix& m, const Sample& s) {
                 // Both inputs are read from the sample and m is overwritten. The expected set
                 // treats every strict bound of both zones as non-strict before intersecting.
                 return mx::meetWeakened(m.data(), s.zone.data(), s.other.data(), m.n);
             },
         .sameSetAs =
             [](const Sample& s) { return entrywiseMin(weakened(s.zone), weakened(s.other)); }},
        {.name = "weakenAll",
         .update = [](Matrix& m, const Sample&) { mx::weakenAll(m.data(), m.n); },
         .sameSetAs = [](const Sample& s) { return weakened(s.zone); }},
        {.name = "weakenColumn",
         .update = [](Matrix& m, const Sample& s) { mx::weakenColumn(m.data(), m.n, s.x); },
         .sameSetAs = [](const Sample& s) { return weakenedLine(s.zone, s.x, true); }},
        {.name = "weakenRow",
         .update = [](Matrix& m, const Sample& s) { mx::weakenRow(m.data(), m.n, s.x); },
         .sameSetAs = [](const Sample& s) { return weakenedLine(s.zone, s.x, false); }},
        {.name = "letTimePass",
         .update = [](Matrix& m, const Sample&) { mx::letTimePass(m.data(), m.n); },
         // Some delay t >= 0 leads from a point of the zone to q.
         .contains = [](const Sample& s,
                        const Point& q) { return existsValue(s.zone, q, kScale, 0, 0); }},
        {.name = "pastOf",
         .update = [](Matrix& m, const Sample&) { mx::pastOf(m.data(), m.n, 1); },
         .contains =
             [](const Sample& s, const Point& q) {
                 return existsValue(s.zone, q, kScale, 0, std::nullopt, 0);
             }},
        {.name = "setClock",
         .update = [](Matrix& m, const Sample& s) { mx::setClock(m.data(), m.n, s.x, s.v); },
         .contains =
             [](const Sample& s, const Point& q) {
                 // Coordinates are in grid units, so v is scaled by kScale. Example: with v = 3,
                 // only points with q[x] = 3 * kScale can belong.
                 return q[s.x] == s.v * kScale && existsValue(s.zone, q, kScale, s.x);
             }},
        {.name = "releaseClock",
         .update = [](Matrix& m, const Sample& s) { mx::releaseClock(m.data(), m.n, s.x); },
         .contains = [](const Sample& s,
                        const Point& q) { return existsValue(s.zone, q, kScale, s.x); }},
        {.name = "setClockToClock",
         .update = [](Matrix& m, const Sample& s) { mx::setClockToClock(m.data(), m.n, s.x, s.y); },
         .contains =
             [](const Sample& s, const Point& q) {
                 // Copying a clock onto itself changes nothing, so the result must be the zone
                 // itself.
                 if (s.x == s.y) return holds(s.zone, q, kScale);
                 return q[s.x] == q[s.y] && existsValue(s.zone, q, kScale, s.x);
             }},
        {.name = "setClockToClockPlus",
         .update = [](Matrix& m,
                      const Sample& s) { mx::setClockToClockPlus(m.data(), m.n, s.x, s.y, s.v); },
         .contains =
             [](const Sample& s, const Point& q) {
                 // Adding v to x itself shifts x, so q belongs exactly when q moved back by v *
                 // kScale on x lies in the zone.
                 if (s.x == s.y) return holds(s.zone, with(q, s.x, q[s.x] - s.v * kScale), kScale);
                 return q[s.x] == q[s.y] + s.v * kScale && existsValue(s.zone, q, kScale, s.x);
             }},
        {.name = "addToClock",
         .update = [](Matrix& m, const Sample& s) { mx::addToClock(m.data(), m.n, s.x, s.v); },
         .contains =
             [](const Sample& s, const Point& q) {
                 // Example: with v = 2, a point with q[x] = 6 belongs when the zone holds the same
                 // point with q[x] = 6 - 2 * kScale.
                 return holds(s.zone, with(q, s.x, q[s.x] - s.v * kScale), kScale);
             }},
        {.name = "exchangeClocks",
         .update = [](Matrix& m, const Sample& s) { mx::exchangeClocks(m.data(), m.n, s.x, s.y); },
         .contains =
             [](const Sample& s, const Point& q) {
                 // q belongs exactly when q with its x and y coordinates swapped lies in the zone.
                 return holds(s.zone, with(with(q, s.x, q[s.y]), s.y, q[s.x]), kScale);
             }},
        {.name = "dropUpperBoundsOf",
         .update = [](Matrix& m, const Sample& s) { mx::dropUpperBoundsOf(m.data(), m.n, s.x); },
         // x may have been lower: some value of x up to q[x] fits.
         .contains = [](const Sample& s,
                        const Point& q) { return existsValue(s.zone, q, kScale, s.x, 0, q[s.x]); }},
        {.name = "dropLowerBoundsOf",
         .update = [](Matrix& m, const Sample& s) { mx::dropLowerBoundsOf(m.data(), m.n, s.x); },
         .contains = [](const Sample& s,
                        const Point& q) { return existsValue(s.zone, q, kScale, s.x, q[s.x]); }},
        {.name = "dropAllUpperBounds",
         .update = [](Matrix& m, const Sample&) { mx::dropAllUpperBounds(m.data(), m.n); },
         // Some point of the zone lies at or below q.
         .contains = [](const Sample& s,
                        const Point& q) { return reaches(s.zone, q, kScale, true); }},
        {.name = "dropAllLowerBounds",
         .update = [](Matrix& m, const Sample&) { mx::dropAllLowerBounds(m.data(), m.n); },
         .contains = [](const Sample& s,
                        const Point& q) { return reaches(s.zone, q, kScale, false); }},
    };
    return table;
}

// Compares the operation's result with its meaning; reports the first
// difference.
void check(const Operation& op, const Sample& s) {
    // update operations cannot report emptiness, so their results are taken as non-empty.
    const uint32_t n = s.zone.n;
    Matrix result = s.zone;
    bool nonEmpty = true;
    if (op.apply) {
        nonEmpty = op.apply(result, s);
    } else {
        op.update(result, s);
    }
    std::optional<Matrix> expectedSet;
    if (op.sameSetAs) {
        expectedSet = op.sameSetAs(s);
        // The expected set is closed by the reference. Its emptiness must match apply's answer,
        // and a non-empty result must equal that closure entry for entry.
        std::optional<Matrix> closed = referenceClosure(*expectedSet);
        ASSERT_EQ(nonEmpty, closed.has_value()) << describe(*expectedSet);
        if (closed) {
            ASSERT_EQ(result, *closed) << "expected" << describe(*closed);
        }
    }
    // Closedness and well-formedness are checked only for non-empty results. The matrix of an
    // empty result is not examined.
    if (nonEmpty) {
        ASSERT_TRUE(isClosed(result)) << describe(result);
        ASSERT_TRUE(mx::isWellFormed(result.data(), n)) << describe(result);
    }
    forEachPoint(n, kBox, [&](const Point& q) {
        // forEachPoint keeps calling after a FAIL, so this guard reports only the first differing
        // point.
        if (testing::Test::HasFatalFailure()) return;
        bool want = expectedSet ? holds(*expectedSet, q, kScale) : op.contains(s, q);
        // An empty result holds no point, whatever its matrix contains.
        bool got = nonEmpty && holds(result, q, kScale);
        if (got != want) {
            std::string point;
            // Clock 0 is left out, and coordinates are halved back from grid units for the
            // message.
            for (uint32_t k = 1; k < n; ++k) point += " " + std::to_string(q[k] / 2.0);
            FAIL() << "point" << point << (want ? " missing" : " extra") << "; result"
                   << describe(result);
        }
    });
}

TEST(MatrixOperations, MatchTheirMeaningOnEveryPointOfTheBox) {
    forEachSample(17, [](const Sample& s) {
        for (const Operation& op : operations()) {
            SCOPED_TRACE(op.name);
            // Returning after a fatal failure skips the remaining operations for this sample.
            check(op, s);
            if (testing::Test::HasFatalFailure()) return;
        }
    });
}

TEST(MatrixOperations, ComparisonsAgreeWithSetInclusion) {
    forEachSample(23, [](const Sample& s) {
        const uint32_t n = s.zone.n;
        const bool sub = isSubset(s.zone, s.other);
        const bool super = isSubset(s.other, s.zone);
        EXPECT_EQ(mx::includedIn(s.zone.data(), s.other.data(), n), sub);
        // compare must OR the two flags, so equal zones give both and incomparable zones give 0.
        EXPECT_EQ(mx::compare(s.zone.data(), s.other.data(), n),
                  (sub ? uint32_t{dbm::Subset} : 0u) | (super ? uint32_t{dbm::Superset} : 0u));
        // The zones overlap exactly when the entry-wise minimum of their bounds describes a
        // non-empty set.
        EXPECT_EQ(mx::overlaps(s.zone.data(), s.other.data(), n),
                  !isEmptySet(entrywiseMin(s.zone, s.other)));

        Matrix hull = s.zone;
        mx::hullInto(hull.data(), s.other.data(), n);
        EXPECT_TRUE(isClosed(hull)) << describe(hull);
        EXPECT_TRUE(isSubset(s.zone, hull) && isSubset(s.other, hull)) << describe(hull);
        // The grid agrees with the exact answers.
        forEachPoint(n, kBox, [&](const Point& q) {
            bool inZone = holds(s.zone, q, kScale), inOther = holds(s.other, q, kScale);
            // A grid point in one zone but not the other refutes an inclusion that was claimed.
            if ((sub && inZone && !inOther) || (super && inOther && !inZone)) {
                ADD_FAILURE() << "inclusion contradicted by a point";
            }
        });
    });
}

TEST(MatrixOperations, PointMembershipMatchesTheBounds) {
    forEachSample(29, [](const Sample& s) {
        const uint32_t n = s.zone.n;
        forEachPoint(n, kBox, [&](const Point& q) {
            EXPECT_EQ(mx::holdsRealPoint(realPoint(q).data(), s.zone.data(), n),
                      holds(s.zone, q, kScale));
            // Returning leaves only this point's lambda. Points with a half coordinate skip the
            // integer check.
            for (int64_t c : q) {
                if (c % kScale != 0) return;
            }
            std::vector<int32_t> whole;
            for (int64_t c : q) whole.push_back(static_cast<int32_t>(c / kScale));
            EXPECT_EQ(mx::holdsIntegerPoint(whole.data(), s.zone.data(), n),
                      holds(s.zone, q, kScale));
        });
    });
}

// Dropping one clock and adding new ones: the kept clocks keep exactly the
// projection of the zone, the new ones are only non-negative.
TEST(MatrixOperations, ResizingKeepsTheZoneOnTheKeptClocks) {
    ZoneSource source(31, kConstant);
    for (uint32_t n = 2; n <= 4; ++n) {
        for (uint32_t sample = 0; sample < 30; ++sample) {
            const Matrix zone = source.zone(n);
            const uint32_t dropped = source.clock(n);
            // Bits 0..n-1 mark the old clocks. The new set clears bit `dropped`, adds bit n, and
            // for odd samples also sets bit 0 of the second word. Example: n = 3 and dropped = 2
            // give old 0b111 and new 0b1011, so the dimension is 3, or 4 for odd samples.
            uint32_t oldClocks[2] = {(1u << n) - 1, 0};
            uint32_t newClocks[2] = {(oldClocks[0] & ~(1u << dropped)) | (1u << n), sample % 2};
            // clockTable is read as old clock index to its index in the result, and only for kept
            // clocks.
            uint32_t clockTable[64];
            Matrix result(n + sample % 2);
            // resizeClocks must return the new dimension, n + sample % 2.
            ASSERT_EQ(mx::resizeClocks(zone.data(), result.data(), n, oldClocks, newClocks, 2,
                                       clockTable),
                      result.n);
            SCOPED_TRACE(testing::Message() << "dropped " << dropped << "; zone" << describe(zone)
                                            << "\nresult" << describe(result));
            ASSERT_TRUE(isClosed(result));
            forEachPoint(result.n, kBox, [&](const Point& p) {
                // q is p mapped back to the old clocks. Its dropped coordinate is left to
                // existsValue, and coordinates of the new clocks do not enter q.
                Point q(n, 0);
                for (uint32_t c = 1; c < n; ++c) {
                    if (c != dropped) q[c] = p[clockTable[c]];
                }
                ASSERT_EQ(holds(result, p, kScale), existsValue(zone, q, kScale, dropped));
            });
        }
    }
}

}  // namespace
