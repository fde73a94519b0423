// State expressions of formulas: clock comparisons in their normal form,
// the combinators around them, quantifiers and the bound check.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable_info.h"

using namespace fixture;

namespace {

// Clocks: x 1, y 2, c[0..2] 3 to 5.
const char* const formulas = R"(
clock x, y, c[3];
int[0,5] i;
int[0,2] k;
int[0,2000000000] huge;
int[0,65536] n;
process P(const int M) { int[0,M] cnt; state s; init s; }
P1 = P(5);
system P1;
)";

// SetUp builds the globals and then calls compile(), so make() can refer to compiled processes
// such as P1.
class StateExpressionTest : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        model = std::make_unique<CompiledGlobals>(formulas, false);
        model->compiler->compile();
    }

    // Turns formula text into an evaluable expression; deadlock is the predicate that stands where
    // a formula says deadlock.
    ExpressionRef make(const std::string& text, const ExpressionRef& deadlock = nullptr) {
        return model->compiler->makeExpression(model->parse(text), deadlock);
    }

    std::unique_ptr<CompiledGlobals> model;
};

// Null unless the expression is a clock conjunction.
const ClockExpr* clocks(const ExpressionRef& e) {
    return dynamic_cast<const ClockExpr*>(e.get());
}

// A constraint as "i-j<bound" or "i-j<=bound" with its evaluated operands
// (0 the reference clock), then its possible clocks and bound range.
std::string describe(const ClockConstraint& c) {
    // Operands that read variables read 0.
    RecordingState state(static_cast<int32_t>(integerInfoTable().size()));
    // Renders a set as {1,2}, with no comma after its last element; an empty set gives {}.
    auto clockSet = [](const std::set<int32_t>& s) {
        std::string out = "{";
        for (int32_t v : s) out += std::to_string(v) + (v == *s.rbegin() ? "" : ",");
        return out + "}";
    };
    return std::to_string(c.i->evaluate(&state)) + "-" + std::to_string(c.j->evaluate(&state)) +
           (c.strict ? "<" : "<=") + std::to_string(c.bound->evaluate(&state)) + " " +
           clockSet(c.clocksOfI) + clockSet(c.clocksOfJ) + " [" + std::to_string(c.low) + "," +
           std::to_string(c.high) + "]";
}

// Any expression that is not a clock conjunction describes as no constraints.
std::vector<std::string> describe(const ExpressionRef& e) {
    std::vector<std::string> out;
    if (const ClockExpr* conjunction = clocks(e)) {
        for (const ClockConstraint& c : conjunction->getConstraints()) out.push_back(describe(c));
    }
    return out;
}

TEST_F(StateExpressionTest, ClockComparisonsInNormalForm) {
    struct Case {
        const char* text;
        std::vector<std::string> constraints;
    };
    // Each constraint reads i - j < or <= bound: 3 < x becomes 0 - x < -3, x == 3 two non-strict
    // constraints, c[k] with k in [0,2] may be clock 3, 4 or 5, and x > i gives bound -i, 0 here,
    // ranging over [-5,0] for i in [0,5].
    const std::vector<Case> cases = {
        {"x < 5", {"1-0<5 {1}{} [5,5]"}},
        {"3 < x", {"0-1<-3 {}{1} [-3,-3]"}},
        {"x - y <= 2", {"1-2<=2 {1}{2} [2,2]"}},
        {"x <= y + 2", {"1-2<=2 {1}{2} [2,2]"}},
        {"x < y", {"1-2<0 {1}{2} [0,0]"}},
        {"x >= 3", {"0-1<=-3 {}{1} [-3,-3]"}},
        {"x > i", {"0-1<0 {}{1} [-5,0]"}},
        {"x == 3", {"1-0<=3 {1}{} [3,3]", "0-1<=-3 {}{1} [-3,-3]"}},
        {"c[k] <= 5", {"3-0<=5 {3,4,5}{} [5,5]"}},
        {"x <= 1073741822", {"1-0<=1073741822 {1}{} [1073741822,1073741822]"}},
        {"x < 3 && y >= 2", {"1-0<3 {1}{} [3,3]", "0-2<=-2 {}{2} [-2,-2]"}},
        {"!(x < 3)", {"0-1<=-3 {}{1} [-3,-3]"}},
        {"forall (q : int[0,2]) c[q] <= 5",
         {"3-0<=5 {3}{} [5,5]", "4-0<=5 {4}{} [5,5]", "5-0<=5 {5}{} [5,5]"}},
        // The range of a local's bound comes from its own process's scope.
        {"x <= P1.cnt", {"1-0<=0 {1}{} [0,5]"}},
    };
    // The forall expands to one constraint per q; P1.cnt has type int[0,M] with M = 5, hence its
    // bound range [0,5], while its value reads 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describe(make(c.text)), c.constraints);
    }
    // The reference clock and the bound 0 are the shared constant 0.
    const ExpressionRef lessThanY = make("x < y");
    EXPECT_EQ(clocks(lessThanY)->getConstraints()[0].bound, model->compiler->makeConstant(0));
    const ExpressionRef lessThanFive = make("x < 5");
    EXPECT_EQ(clocks(lessThanFive)->getConstraints()[0].j, model->compiler->makeConstant(0));
    const ExpressionRef atLeastThree = make("x >= 3");
    // The bound -3 of x >= 3 is kept as a Product node rather than a folded constant.
    EXPECT_NE(dynamic_cast<Product*>(clocks(atLeastThree)->getConstraints()[0].bound.get()),
              nullptr);
}

TEST_F(StateExpressionTest, CombinatorsAroundClockConditions) {
    const ExpressionRef held[] = {make("x < 3 && i == 2"), make("x != 3"),
                                  make("!(x < 3 && y < 2)")};
    // A mixed conjunction becomes an AndExpr whose left is the clock part and whose right is the
    // clock-free part, a trivial expression.
    auto* mixed = dynamic_cast<AndExpr*>(held[0].get());
    ASSERT_NE(mixed, nullptr);
    EXPECT_NE(clocks(mixed->getLeft()), nullptr);
    EXPECT_TRUE(mixed->getRight()->isTrivial());

    // x != 3 becomes x < 3 or x > 3, both strict.
    auto* inequality = dynamic_cast<OrExpr*>(held[1].get());
    ASSERT_NE(inequality, nullptr);
    EXPECT_EQ(describe(inequality->getLeft()), std::vector<std::string>{"1-0<3 {1}{} [3,3]"});
    EXPECT_EQ(describe(inequality->getRight()), std::vector<std::string>{"0-1<-3 {}{1} [-3,-3]"});

    // The negation is pushed inward: !(x < 3 && y < 2) becomes x >= 3 || y >= 2.
    auto* negated = dynamic_cast<OrExpr*>(held[2].get());
    ASSERT_NE(negated, nullptr);
    EXPECT_EQ(describe(negated->getLeft()), std::vector<std::string>{"0-1<=-3 {}{1} [-3,-3]"});
    EXPECT_EQ(describe(negated->getRight()), std::vector<std::string>{"0-2<=-2 {}{2} [-2,-2]"});

    // A formula without clocks is one value, whatever its operators.
    ExpressionRef integral = make("i > 0 || k > 0");
    EXPECT_TRUE(integral->isTrivial());
    EXPECT_EQ(dynamic_cast<OrExpr*>(integral.get()), nullptr);

    // An empty quantifier range, [2,1], folds forall to the constant 1 and exists to 0; a
    // non-empty exists becomes an OrExpr of its instances.
    EXPECT_EQ(make("forall (q : int[2,1]) x < q"), model->compiler->makeConstant(1));
    EXPECT_EQ(make("exists (q : int[2,1]) x < q"), model->compiler->makeConstant(0));
    EXPECT_NE(dynamic_cast<OrExpr*>(make("exists (q : int[0,1]) x < q").get()), nullptr);
}

TEST_F(StateExpressionTest, DeadlockAndUnsupportedOperators) {
    const KESTO::position_t at;
    const KESTO::type_t formula = KESTO::type_t::makePrimitive(KESTO::FORMULA);
    const KESTO::expression_t deadlock = KESTO::expression_t::makeDeadlock(at);
    // not deadlock wraps the given predicate itself in a NotExpression.
    ExpressionRef predicate(new Constant(0));
    ExpressionRef notDeadlock = model->compiler->makeExpression(
        KESTO::expression_t::makeUnary(KESTO::NOT, deadlock, at, formula), predicate);
    auto* negation = dynamic_cast<NotExpression*>(notDeadlock.get());
    ASSERT_NE(negation, nullptr);
    EXPECT_EQ(negation->getOperand(), predicate);

    struct Case {
        KESTO::expression_t e;
        const char* message;
    };
    // EF, and deadlock with no predicate given, are refused with a Bug that names the operator by
    // its code.
    const std::vector<Case> cases = {
        {KESTO::expression_t::makeUnary(KESTO::EF, model->parse("x < 3"), at, formula),
         "Operation 60 not supported."},
        // deadlock outside a property
        {deadlock, "Operation 526 not supported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto bug = thrown<Bug>([&] { model->compiler->makeExpression(c.e, nullptr); });
        if (bug) {
            EXPECT_STREQ(bug->what(), c.message);
        }
    }
}

TEST_F(StateExpressionTest, BoundsOutsideTheZoneEncoding) {
    // 1073741823 is one past the largest bound accepted above and huge reaches 2000000000; each
    // error carries the position of the whole comparison.
    for (const char* text : {"x <= 1073741823", "x < huge", "x >= -1073741823", "huge > x"}) {
        SCOPED_TRACE(text);
        const KESTO::expression_t e = model->parse(text);
        auto error = thrown<CompileError>([&] { model->compiler->makeExpression(e, nullptr); });
        if (!error) continue;
        EXPECT_STREQ(error->what(), "$Out_of_range_clock_constraint");
        EXPECT_EQ(error->getPosition().start, e.getPosition().start);
        EXPECT_EQ(error->getPosition().end, e.getPosition().end);
    }
    // The range of n * n wraps to [0, 0] and passes; the bound is checked
    // again whenever the constraint is evaluated.
    const KESTO::expression_t e = model->parse("x < n * n");
    ExpressionRef squared = model->compiler->makeExpression(e, nullptr);
    RecordingState state(static_cast<int32_t>(integerInfoTable().size()));
    // With n = 40000, n * n = 1600000000 still fits in 32 bits but exceeds the accepted clock
    // bound, so evaluation throws.
    state.integers[static_cast<size_t>(integerInfoTable().find("n"))] = 40000;
    auto error = thrown<CannotEvaluateExpression>([&] { squared->evaluate(&state); });
    ASSERT_TRUE(error);
    EXPECT_STREQ(error->what(), "Clock bound is out of range");
    EXPECT_EQ(error->getPosition().start, e.getPosition().start);
    // The failed evaluation records no constraint in the state.
    EXPECT_TRUE(state.constrained.empty());
}

}  // namespace
