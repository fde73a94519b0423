#include "dbm/extrapolation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "zone_oracle.h"

namespace {

using namespace dbmtest;
using dbm::infinityValue;
using dbm::lessEqual;
using dbm::lessThan;
using dbm::noBound;
using dbm::raw_bound_t;
using dbm::rawInfinity;
using dbm::rawLeZero;
namespace mx = dbm::matrix;

using Constants = std::vector<int32_t>;

struct Variant {
    const char* name;
    void (*apply)(Matrix& m, const Constants& l, const Constants& u);
    bool separateLowerUpper;  // else the upper constants serve as M
};

const Variant kVariants[] = {
    {"abstractByMaxima",
     [](Matrix& m, const Constants&, const Constants& u) {
         mx::abstractByMaxima(m.data(), m.n, u.data());
     },
     false},
    {"abstractByMaximaWithDifferences",
     [](Matrix& m, const Constants&, const Constants& u) {
         mx::abstractByMaximaWithDifferences(m.data(), m.n, u.data());
     },
     false},
    {"abstractByLowerUpper",
     [](Matrix& m, const Constants& l, const Constants& u) {
         mx::abstractByLowerUpper(m.data(), m.n, l.data(), u.data());
     },
     true},
    {"abstractByLowerUpperWithDifferences",
     [](Matrix& m, const Constants& l, const Constants& u) {
         mx::abstractByLowerUpperWithDifferences(m.data(), m.n, l.data(), u.data());
     },
     true},
};

Constants randomConstants(ZoneSource& source, uint32_t n) {
    Constants c(n, 0);
    for (uint32_t i = 1; i < n; ++i) {
        int32_t pick = source.uniform(-1, 5);
        c[i] = pick < 0 ? noBound : pick > 3 ? infinityValue : pick;
    }
    return c;
}

// The result contains the zone, is closed, and holds exactly the zone's
// points wherever every clock is at most its constant (no constant: never).
TEST(Extrapolation, ContainsTheZoneAndKeepsItBelowTheConstants) {
    ZoneSource source(41, 3);
    const int64_t scale = 2;
    for (uint32_t n = 2; n <= 5; ++n) {
        for (int sample = 0; sample < 60; ++sample) {
            const Matrix zone = source.zone(n);
            const Constants l = randomConstants(source, n), u = randomConstants(source, n);
            for (const Variant& variant : kVariants) {
                const Constants& lower = variant.separateLowerUpper ? l : u;
                SCOPED_TRACE(testing::Message() << variant.name << ", zone" << describe(zone));
                Matrix result = zone;
                variant.apply(result, lower, u);
                ASSERT_TRUE(isClosed(result)) << describe(result);
                ASSERT_TRUE(isSubset(zone, result)) << describe(result);
                forEachPoint(n, 8, [&](const Point& q) {
                    for (uint32_t i = 1; i < n; ++i) {
                        if (q[i] > scale * int64_t{std::min(lower[i], u[i])}) return;
                    }
                    ASSERT_EQ(holds(result, q, scale), holds(zone, q, scale)) << describe(result);
                });

                Matrix untouched = zone;
                const Constants infinite(n, infinityValue);
                variant.apply(untouched, infinite, infinite);
                ASSERT_EQ(untouched, zone) << "constants of infinityValue";
            }
        }
    }
}

// The plain form of the extrapolation by lower and upper constants with
// differences: every dropped bound at once, then the reference closure.
Matrix plainLowerUpperWithDifferences(const Matrix& zone, const Constants& l, const Constants& u) {
    auto below = [](raw_bound_t b, int32_t c) { return dbm::boundValue(b) < -c; };
    Matrix m = zone;
    for (uint32_t i = 1; i < zone.n; ++i) {
        for (uint32_t j = 0; j < zone.n; ++j) {
            if (j != i && (below(zone(0, i), l[i]) || dbm::boundValue(zone(i, j)) > l[i] ||
                           below(zone(0, j), u[j]))) {
                m(i, j) = rawInfinity;
            }
        }
        if (below(zone(0, i), u[i])) m(0, i) = u[i] >= 0 ? lessThan(-u[i]) : rawLeZero;
    }
    return *referenceClosure(m);
}

// The library only closes the rows that lost a bound; the result must still
// be the whole closure, in dimensions beyond the kernels' blocks too.
TEST(Extrapolation, LowerUpperWithDifferencesAgreesWithThePlainForm) {
    ZoneSource source(43, 3);
    for (uint32_t n = 2; n <= 12; ++n) {
        for (int sample = 0; sample < 40; ++sample) {
            const Matrix zone = source.zone(n);
            const Constants l = randomConstants(source, n), u = randomConstants(source, n);
            SCOPED_TRACE(describe(zone));
            Matrix result = zone;
            mx::abstractByLowerUpperWithDifferences(result.data(), n, l.data(), u.data());
            ASSERT_EQ(result, plainLowerUpperWithDifferences(zone, l, u)) << describe(result);
        }
    }
}

struct Example {
    const char* what;
    Constants m;
    std::vector<dbm::clock_constraint_t> zone;
    std::vector<dbm::clock_constraint_t> expected;  // entries of the result
};

TEST(Extrapolation, ByMaximaExamples) {
    const Example examples[] = {
        {"3 <= x <= 4 beyond 2",
         {0, 2},
         {{0, 1, lessEqual(-3)}, {1, 0, lessEqual(4)}},
         {{0, 1, lessThan(-2)}, {1, 0, rawInfinity}}},
        {"x <= 5 stays", {0, 5}, {{1, 0, lessEqual(5)}}, {{1, 0, lessEqual(5)}}},
        {"x <= 6 goes", {0, 5}, {{1, 0, lessEqual(6)}}, {{1, 0, rawInfinity}}},
        {"x >= 7 becomes x > 5", {0, 5}, {{0, 1, lessEqual(-7)}}, {{0, 1, lessThan(-5)}}},
        {"constant 0 keeps x > 0", {0, 0}, {{0, 1, lessEqual(-1)}}, {{0, 1, lessThan(0)}}},
        {"no constant frees the clock",
         {0, noBound, 4},
         {{0, 1, lessEqual(-2)}, {1, 0, lessEqual(3)}, {1, 2, lessEqual(1)}, {2, 0, lessEqual(4)}},
         {{0, 1, rawLeZero}, {1, 0, rawInfinity}, {1, 2, rawInfinity}, {2, 1, lessEqual(4)}}},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.what);
        Matrix zone(e.m.size());
        for (const auto& c : e.zone) zone.lower(c.i, c.j, c.bound);
        zone = *referenceClosure(zone);
        mx::abstractByMaxima(zone.data(), zone.n, e.m.data());
        for (const auto& c : e.expected) EXPECT_EQ(zone(c.i, c.j), c.bound) << c.i << "," << c.j;
    }
}

// A zone whose bounds all lie within the constants is left exactly as it is,
// and no closing runs: a matrix that is not closed stays so.
TEST(Extrapolation, NothingBeyondTheConstantsChangesNothing) {
    Matrix m(3);
    m(1, 0) = lessEqual(2);
    m(2, 1) = lessEqual(1);  // closing would bound x2 by 3
    const Matrix before = m;
    const Constants c = {0, 5, 5};
    mx::abstractByLowerUpperWithDifferences(m.data(), 3, c.data(), c.data());
    EXPECT_EQ(m, before);
}

// Clocks without constants are no middle clocks of the closure.
TEST(Extrapolation, ClosureSkipsClocksWithoutConstants) {
    Matrix m(3);
    m(1, 2) = lessEqual(1);
    m(2, 0) = lessEqual(2);  // x1 <= 3 only through clock 2
    Matrix through = m;
    const Constants without = {0, 4, noBound}, with = {0, 4, 4};
    mx::tightenThroughBounded(m.data(), 3, without.data(), without.data());
    EXPECT_EQ(m(1, 0), rawInfinity);
    mx::tightenThroughBounded(through.data(), 3, with.data(), without.data());
    EXPECT_EQ(through(1, 0), lessEqual(3));
}

}  // namespace
