// Rewrites of expressions: clock comparison sides, substitution of a
// constant, the clock part of a guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/compiler/rewriting.h"

using namespace fixture;

namespace {

// Prints an empty expression as "-", so an absent clock or offset shows in the expected strings.
std::string text(const KESTO::expression_t& e) {
    return e.empty() ? "-" : e.toString();
}

// The left side goes in with true and the right with false, so a clock on the left lands in
// clock1, one on the right in clock2, and constants gather in offset: x - 5 < 3 yields offset 5 +
// 3.
TEST_F(CompilerTest, ComparisonSidesSplitIntoClocksAndOffset) {
    CompiledGlobals model("clock x, y; int n;" + std::string(idleSystem));
    struct Case {
        const char* comparison;
        const char* clock1;
        const char* clock2;
        const char* offset;
    };
    const std::vector<Case> cases = {
        {"x - 5 < 3", "x", "-", "5 + 3"},
        {"2 < x + 3", "-", "x", "-2 + 3"},
        {"x - y <= n", "x", "y", "n"},
        {"x >= y", "x", "y", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comparison);
        KESTO::expression_t e = model.parse(c.comparison);
        ConstraintTerms terms;
        splitConstraintSide(terms, e[0], true);
        splitConstraintSide(terms, e[1], false);
        EXPECT_EQ(text(terms.clock1), c.clock1);
        EXPECT_EQ(text(terms.clock2), c.clock2);
        EXPECT_EQ(text(terms.offset), c.offset);
    }
}

// substituteConstant returns a new tree with i replaced by 4 and leaves body as it was; an empty
// symbol matches nothing, so the result reads the same.
TEST_F(CompilerTest, SubstitutionCopiesAndLeavesTheOriginal) {
    CompiledGlobals model("int a[5];" + std::string(idleSystem));
    KESTO::expression_t e = model.parse("forall (i : int[0,4]) a[i] + i > 0");
    KESTO::symbol_t i = e[0].getSymbol();
    KESTO::expression_t body = e[1];
    EXPECT_EQ(text(substituteConstant(body, i, 4)), "a[4] + 4 > 0");
    EXPECT_EQ(text(body), "a[i] + i > 0");
    EXPECT_EQ(substituteConstant(body, KESTO::symbol_t(), 4).toString(), body.toString());
}

// Only the clock conjuncts are kept, typed CONSTRAINT; a guard without clocks gives an empty
// expression, and a guard of clocks alone comes back unchanged.
TEST_F(CompilerTest, ClockConditionsOfGuards) {
    CompiledGlobals model("clock x, y; int n;" + std::string(idleSystem));
    KESTO::expression_t both = extractClockConstraints(model.parse("x < 3 && n == 1 && y > 2"));
    EXPECT_EQ(text(both), "x < 3 && y > 2");
    EXPECT_EQ(both.getType().getKind(), KESTO::CONSTRAINT);
    EXPECT_TRUE(extractClockConstraints(model.parse("n == 1")).empty());
    KESTO::expression_t alone = model.parse("x < 3");
    EXPECT_EQ(extractClockConstraints(alone), alone);
}

}  // namespace
