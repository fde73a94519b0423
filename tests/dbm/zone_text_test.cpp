// The text form of zones.

#include <gtest/gtest.h>

#include "dbm/dbm.h"
#include "fed_samples.h"

namespace {

using dbm::dbm_t;
using dbm::lessEqual;
using dbm::lessThan;

// Each case builds a three-clock zone from setInit and constrains it one entry at a time; clock 1
// prints as x and clock 2 as y. The last check expects a dbm_t never given setInit to print false.
TEST(ZoneText, ShowsTheMinimalConstraints) {
    struct Case {
        std::initializer_list<dbm::clock_constraint_t> constraints;
        const char* text;
    };
    const Case cases[] = {
        {{}, "true"},
        {{{0, 1, lessEqual(-1)}, {1, 0, lessEqual(3)}}, "(1<=x && x<=3)"},
        {{{0, 1, lessThan(-1)}, {1, 0, lessThan(2)}}, "(1<x && x<2)"},
        {{{0, 1, lessEqual(-2)}, {1, 0, lessEqual(2)}}, "(x==2)"},
        {{{1, 2, lessEqual(0)}, {2, 1, lessEqual(0)}}, "(x==y)"},
        {{{1, 2, lessEqual(0)}}, "(x<=y)"},
        {{{1, 2, lessThan(2)}}, "(x-y<2)"},
        // x and y are 3 apart: x, the lower clock, carries the lower bound.
        {{{1, 2, lessEqual(3)}, {2, 1, lessEqual(-3)}}, "(3<=x && x-y==3)"},
    };
    for (const Case& c : cases) {
        dbm_t z(3);
        z.setInit();
        // Stops the test when constrain returns false, before the text is compared.
        for (const auto& k : c.constraints) ASSERT_TRUE(z.constrain(k.i, k.j, k.bound));
        EXPECT_EQ(z.toString(dbmtest::XYNames()), c.text);
    }
    EXPECT_EQ(dbm_t(3).toString(dbmtest::XYNames()), "false");
}

}  // namespace
