/*
 * Tests how ExtrapolationInfo gathers constants from clock expressions into per-clock maximum
 * lower and upper bounds and a list of difference constraints. An expression's accept call visits
 * the info, either directly or through a whole system. The tests also cover merge, equals, copying
 * and printing, over infos built when the number of clocks differed. Raw bounds in the expected
 * constraints encode twice the constant plus one for a non-strict bound: 5 is <= 2, 3 is <= 1 and
 * 0 is < 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dbm/extrapolation.h"
#include "exploration_fixture.h"
#include "dbm/bound.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/search/extrapolation_info.h"

namespace {

using fixture::clockExpr;
using fixture::constant;
using fixture::ProcessBuilder;
using fixture::SystemBuilder;

using ExtrapolationInfoTest = fixture::ExplorationTest;

constexpr int32_t x = 1;
constexpr int32_t y = 2;
constexpr int32_t z = 3;
// none marks a clock that no constraint bounds.
constexpr int32_t none = dbm::noBound;

void addClocks() {
    for (const char* clock : {"t(0)", "x", "y", "z"}) addClock(clock);
}

using Constraint = std::tuple<uint32_t, uint32_t, dbm::raw_bound_t>;

// The constraints are flattened into tuples so that EXPECT_EQ can compare them with a plain list.
std::vector<Constraint> constraintsOf(const ExtrapolationInfo& info) {
    std::vector<Constraint> list;
    for (const dbm::clock_constraint_t& c : info.getDifferenceConstraints()) {
        list.emplace_back(c.i, c.j, c.bound);
    }
    return list;
}

// Each row gives the clocks on the i and j sides and a range [low, high] of constants; a row
// stands for every constraint the sets and the range can form.
TEST_F(ExtrapolationInfoTest, ClockConstraintsGiveBoundsAndDifferenceConstraints) {
    addClocks();
    struct Case {
        std::string name;
        std::set<int32_t> clocksOfI, clocksOfJ;
        int32_t low, high;
        bool strict;
        std::vector<int32_t> maxLower, maxUpper;  // clocks 0, x, y, z
        std::vector<Constraint> constraints;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"x <= 5", {x}, {}, 5, 5, false,
         {0, none, none, none}, {0, 5, none, none}, {}},
        {"x >= 3", {}, {x}, -3, -3, false,
         {0, 3, none, none}, {0, none, none, none}, {}},
        {"x > 3", {}, {x}, -3, -3, true,
         {0, 3, none, none}, {0, none, none, none}, {}},
        {"x <= b, b in [-2, 7]", {x}, {}, -2, 7, false,
         {0, none, none, none}, {0, 7, none, none}, {}},
        {"x - y <= 2", {x}, {y}, 2, 2, false,
         {0, 2, none, none}, {0, 2, none, none}, {{x, y, 5}}},
        {"x - y < -1", {x}, {y}, -1, -1, true,
         {0, none, 1, none}, {0, none, 1, none}, {{y, x, 3}}},
        {"x - y <= 0", {x}, {y}, 0, 0, false,
         {0, 0, 0, none}, {0, 0, 0, none}, {{x, y, 1}, {y, x, 0}}},
        {"c[i] - z < b, c[i] in {x, y}, b in [1, 2]", {x, y}, {z}, 1, 2, true,
         {0, 2, 2, none}, {0, 2, 2, none}, {{x, z, 2}, {x, z, 4}, {y, z, 2}, {y, z, 4}}},
        {"x - y <= b, b in [3, 1]: no value", {x}, {y}, 3, 1, false,
         {0, 3, none, none}, {0, 3, none, none}, {}},
        // A 32-bit loop over the range would never end; values beyond the
        // zone library's bounds never reach a zone and are not collected.
        {"x - y <= b up to the largest int", {x}, {y}, dbm::maxBoundValue - 1, INT_MAX, false,
         {0, INT_MAX, none, none}, {0, INT_MAX, none, none},
         {{x, y, dbm::lessEqual(dbm::maxBoundValue - 1)}, {x, y, dbm::rawMaxBound}}},
    };
    // clang-format on
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The constraint is built with placeholder fields and then filled from the row.
        ClockConstraint c = fixture::clockConstraint(0, 0, 0, row.strict);
        c.clocksOfI = row.clocksOfI;
        c.clocksOfJ = row.clocksOfJ;
        c.low = row.low;
        c.high = row.high;
        ExtrapolationInfo info;
        // ExpressionRef holds the new expression while accept visits the info.
        ExpressionRef(new ClockExpr(c))->accept(&info);
        EXPECT_EQ(info.getMaxLower(), row.maxLower);
        EXPECT_EQ(info.getMaxUpper(), row.maxUpper);
        EXPECT_EQ(constraintsOf(info), row.constraints);
    }
}

TEST_F(ExtrapolationInfoTest, AModelContributesInvariantsClockGuardsAndUpdatesOnly) {
    addClocks();
    SystemBuilder builder(2);
    ProcessBuilder& p = builder.process("P");
    p.location("p0")->setInvariant(clockExpr(x, 0, 4, false), "x <= 4");
    p.location("p1");
    Edge* edge = p.edge(0, 1);
    // The integer guard is not visited, even when it holds a clock condition.
    edge->setGuard(clockExpr(z, 0, 100, false), clockExpr(0, y, -6, true), "y > 6");
    edge->setUpdate(clockExpr(z, 0, 9, false), "");
    base::Ref<System> system = builder.build();

    ExtrapolationInfo info;
    system->accept(&info);
    EXPECT_EQ(info.getMaxLower(), (std::vector<int32_t>{0, none, 6, none}));
    EXPECT_EQ(info.getMaxUpper(), (std::vector<int32_t>{0, 4, none, 9}));

    // A conjunction reaches its constraints through the expression walk.
    ExtrapolationInfo property;
    // The conjunction is x - y <= 1 together with 0 - z <= -2: x gets the lower constant 1 and z
    // gets 2, and only x - y <= 1 shows up as a difference constraint, with raw value 3.
    auto* both = new ClockExpr(fixture::clockConstraint(x, y, 1, false));
    ExpressionRef held(both);
    both->append(ClockExpr(fixture::clockConstraint(0, z, -2, false)));
    held->accept(&property);
    EXPECT_EQ(property.getMaxLower(), (std::vector<int32_t>{0, 1, none, 2}));
    EXPECT_EQ(constraintsOf(property), (std::vector<Constraint>{{x, y, 3}}));
}

// shorter is built with three clocks; after z is added, a fresh info has four, so it differs from
// shorter while still matching another fresh one.
TEST_F(ExtrapolationInfoTest, MergeRaisesUpToTheShorterLengthAndEqualsComparesAll) {
    for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
    ExtrapolationInfo shorter;
    clockExpr(x, 0, 3, false)->accept(&shorter);
    clockExpr(x, 0, 1, false)->accept(&shorter);
    clockExpr(x, y, 0, true)->accept(&shorter);
    addClock("z");
    ExtrapolationInfo longer;
    EXPECT_FALSE(longer.equals(shorter));
    EXPECT_TRUE(longer.equals(ExtrapolationInfo()));

    clockExpr(x, 0, 7, false)->accept(&longer);
    clockExpr(z, 0, 2, false)->accept(&longer);
    // Per clock, shorter has uppers {0, 3, 0} and lowers {0, 0, 0}: after the merge x keeps 7, y
    // rises from none to 0, and z keeps 2 because it lies beyond shorter's length.
    longer.merge(shorter);
    EXPECT_EQ(longer.getMaxUpper(), (std::vector<int32_t>{0, 7, 0, 2}))
        << "never lowered; z, beyond the shorter length, kept";
    EXPECT_EQ(longer.getMaxLower(), (std::vector<int32_t>{0, 0, 0, none}));
    // x - y < 0 yields both x - y < 0 (raw 0) and y - x <= 0 (raw 1), and the merge brings both
    // into longer.
    EXPECT_EQ(constraintsOf(longer), (std::vector<Constraint>{{x, y, 0}, {y, x, 1}}));
    EXPECT_EQ(longer.differenceConstraintCount(), 2u);

    ExtrapolationInfo copy(longer);
    EXPECT_TRUE(copy.equals(longer));
    copy.setMaxUpper(z, dbm::infinityValue);
    EXPECT_FALSE(copy.equals(longer));

    std::ostringstream printed;
    printed << shorter;
    // Clocks print as x followed by their index, and each section ends with a space and a newline.
    EXPECT_EQ(printed.str(),
              "Maximum lower bounds: 0 0 0 \nMaximum upper bounds: 0 3 0 \n"
              "Difference constraints: x1-x2<0 x2-x1<=0 \n");
}

}  // namespace
