/*
 * Tests the state expressions: how and, or, not, product, comma and meta increments evaluate, and
 * how clock conditions reach the zone. A RecordingState stores each constraint call as one vector,
 * so a test can see how many calls an expression makes and what each holds. Or-expressions are
 * also run on a real SymbolicState, where they unite zones. Further tests cover clock bounds
 * beyond the zone library's range, the trivial and convex flags, the shapes negation and
 * makeConjunction build, operand checks, disjunctive normal form, and the order of visits. The
 * helpers at the top wrap each new node in an ExpressionRef.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model_fixture.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable.h"
#include "verifier/model/variable_info.h"

namespace {

using fixture::clockConstraint;
using fixture::clockExpr;
using fixture::constant;
using fixture::RecordingState;

ExpressionRef andOf(ExpressionRef l, ExpressionRef r) {
    return ExpressionRef(new AndExpr(std::move(l), std::move(r)));
}
ExpressionRef orOf(ExpressionRef l, ExpressionRef r) {
    return ExpressionRef(new OrExpr(std::move(l), std::move(r)));
}
ExpressionRef notOf(ExpressionRef e) {
    return ExpressionRef(new NotExpression(std::move(e)));
}
ExpressionRef product(ExpressionRef l, ExpressionRef r) {
    return ExpressionRef(new Product(std::move(l), std::move(r)));
}
ExpressionRef comma(ExpressionRef l, ExpressionRef r) {
    return ExpressionRef(new CommaExpression(std::move(l), std::move(r)));
}
// Increments meta cell 0 and answers 0, so the meta value afterwards shows whether this operand
// ran.
ExpressionRef incrementMeta() {
    return ExpressionRef(new IncrementMeta(0));
}

// x1 - x0 <= 5 and x2 - x0 < 3, and their raw forms.
ExpressionRef twoClockConstraints() {
    // Appending to the same ClockExpr keeps both constraints in one node, so they reach the zone
    // together. The node is held by an ExpressionRef before append changes it.
    auto* both = new ClockExpr(clockConstraint(1, 0, 5, false));
    ExpressionRef held(both);
    both->append(ClockExpr(clockConstraint(2, 0, 3, true)));
    return held;
}
using Constraint = RecordingState::Constraint;
using Call = std::vector<Constraint>;
// Constraints are recorded as (i, j, raw bound), meaning x_i - x_j within the bound.
const Constraint x1AtMost5 = {1, 0, dbm::lessEqual(5)};
const Constraint x2Below3 = {2, 0, dbm::lessThan(3)};

TEST(StateExpressions, TrivialEvaluation) {
    struct Case {
        const char* name;
        ExpressionRef expression;
        int32_t value;
        int32_t meta;  // the meta value afterwards, from 10
    };
    // Worked wraps: 65536 * 65536 = 2^32 wraps to 0, and INT_MIN * -1 wraps back to INT_MIN. And
    // and or answer 0 or 1 whatever their operands, and they skip the right side when the left
    // already decides the result, which the meta value shows.
    const Case cases[] = {
        {"and answers 0 or 1", andOf(constant(2), constant(3)), 1, 10},
        {"and skips right after 0", andOf(constant(0), incrementMeta()), 0, 10},
        {"and runs right after non-zero", andOf(constant(1), incrementMeta()), 0, 11},
        {"or of zeros", orOf(constant(0), constant(0)), 0, 10},
        {"or answers 0 or 1", orOf(constant(0), constant(5)), 1, 10},
        {"or skips right after non-zero", orOf(constant(7), incrementMeta()), 1, 10},
        {"not 0", notOf(constant(0)), 1, 10},
        {"not 3", notOf(constant(3)), 0, 10},
        {"product wraps", product(constant(65536), constant(65536)), 0, 10},
        {"product by -1", product(constant(-1), constant(7)), -7, 10},
        {"INT_MIN times -1", product(constant(INT_MIN), constant(-1)), INT_MIN, 10},
        {"comma answers right", comma(incrementMeta(), constant(4)), 4, 11},
        {"increment answers 0", incrementMeta(), 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is the number of integer cells and the second the number of metas, so
        // this state has one meta cell and no integers.
        RecordingState state(0, 1);
        state.metas[0] = 10;
        EXPECT_EQ(c.expression->evaluate(&state), c.value);
        EXPECT_EQ(state.metas[0], c.meta);
        // No trivial expression touches the zone.
        EXPECT_TRUE(state.constrained.empty());
    }

    RecordingState top(0, 1);
    // Incrementing INT_MAX wraps to INT_MIN.
    top.metas[0] = INT_MAX;
    incrementMeta()->evaluate(&top);
    EXPECT_EQ(top.metas[0], INT_MIN);
}

TEST(StateExpressions, ClockConditionsReachTheZoneInOneCall) {
    struct Case {
        const char* name;
        ExpressionRef expression;
        bool zoneAnswer;
        int32_t value;
        std::vector<Call> calls;
    };
    // An or whose left is trivial tries the left first, and a true left leaves the zone alone. An
    // or whose right is trivial tries the right first, and reaches the zone only when the right is
    // 0. An and passes its clock sides in order and stops after a side empties the zone. A
    // ClockExpr with two constraints sends them in one call, even when that call empties the zone.
    const Case cases[] = {
        {"conjunction", twoClockConstraints(), true, 1, {{x1AtMost5, x2Below3}}},
        {"conjunction emptying the zone", twoClockConstraints(), false, 0, {{x1AtMost5, x2Below3}}},
        {"or false then clocks",
         orOf(constant(0), clockExpr(1, 0, 5, false)),
         false,
         0,
         {{x1AtMost5}}},
        {"or true leaves the zone", orOf(constant(1), clockExpr(1, 0, 5, false)), false, 1, {}},
        {"or tries a trivial right first",
         orOf(clockExpr(1, 0, 5, false), constant(1)),
         false,
         1,
         {}},
        {"or clocks when the right is false",
         orOf(clockExpr(1, 0, 5, false), constant(0)),
         true,
         1,
         {{x1AtMost5}}},
        {"and clocks first",
         andOf(clockExpr(1, 0, 5, false), clockExpr(2, 0, 3, true)),
         true,
         1,
         {{x1AtMost5}, {x2Below3}}},
        {"and stops at an empty zone",
         andOf(clockExpr(1, 0, 5, false), clockExpr(2, 0, 3, true)),
         false,
         0,
         {{x1AtMost5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingState state;
        state.zoneAnswer = c.zoneAnswer;
        EXPECT_EQ(c.expression->evaluate(&state), c.value);
        EXPECT_EQ(state.constrained, c.calls);
    }

    // A long conjunction still goes in one call.
    auto* many = new ClockExpr(clockConstraint(1, 0, 0, false));
    ExpressionRef held(many);
    for (int32_t k = 1; k < 20; ++k) many->append(ClockExpr(clockConstraint(1, 0, k, false)));
    RecordingState state;
    held->evaluate(&state);
    ASSERT_EQ(state.constrained.size(), 1u);
    ASSERT_EQ(state.constrained[0].size(), 20u);
    EXPECT_EQ(state.constrained[0][19], Constraint(1, 0, dbm::lessEqual(19)));
}

TEST(StateExpressions, OrOfTwoClockConditionsNeedsASymbolicState) {
    // x1 - x0 <= 1 or x0 - x1 <= -3, that is x <= 1 or x >= 3. On a RecordingState, which has no
    // symbolic state, this throws Bug before any constraint is recorded.
    ExpressionRef either = orOf(clockExpr(1, 0, 1, false), clockExpr(0, 1, -3, false));
    RecordingState view;
    try {
        either->evaluate(&view);
        FAIL() << "no Bug";
    } catch (const Bug& bug) {
        EXPECT_STREQ(bug.what(),
                     "OrExpr of two clock conditions evaluated on a view without a symbolic state");
    }
    EXPECT_TRUE(view.constrained.empty());
}

// Both sides start from the zone as it was; the zone becomes the union of
// what they leave (or what the one that holds leaves).
using StateExpressionsOnZones = fixture::ModelTablesTest;

TEST_F(StateExpressionsOnZones, OrOfTwoClockConditionsUnitesTheZones) {
    // Zones over t(0) and x: [low, high] for x.
    auto interval = [](int32_t low, int32_t high) {
        // Each constrain narrows the initial zone: x <= high, and 0 - x <= -low, which means x >=
        // low.
        dbm::fed_t zone(2);
        zone.setInit();
        zone.constrain(1, 0, dbm::lessEqual(high));
        zone.constrain(0, 1, dbm::lessEqual(-low));
        return zone;
    };
    auto unionOf = [](dbm::fed_t a, const dbm::fed_t& b) {
        a.unionWith(b);
        return a;
    };
    const ExpressionRef atMostOne = clockExpr(1, 0, 1, false);
    const ExpressionRef atLeastThree = clockExpr(0, 1, -3, false);
    const ExpressionRef never = constant(0);
    struct Case {
        const char* name;
        ExpressionRef expression;
        dbm::fed_t zone;
        int32_t value;
        dbm::fed_t expected;
        uint32_t zones;
    };
    // Both hold: x in [0, 5] becomes [0, 1] ∪ [3, 5], which is two zones. Neither holds: x = 2
    // leaves an empty federation with 0 zones. A side that narrows the zone but answers 0 through
    // and-with-never adds nothing, so only the other side's zone remains. x <= 1 united with x <=
    // 4 gives the single zone x <= 4.
    const Case cases[] = {
        {"both hold", orOf(atMostOne, atLeastThree), interval(0, 5), 1,
         unionOf(interval(0, 1), interval(3, 5)), 2},
        {"neither holds", orOf(atMostOne, atLeastThree), interval(2, 2), 0, dbm::fed_t(2), 0},
        {"left false on a zone it kept", orOf(andOf(atMostOne, never), atLeastThree),
         interval(0, 5), 1, interval(3, 5), 1},
        {"right false on a zone it kept", orOf(atMostOne, andOf(atLeastThree, never)),
         interval(0, 5), 1, interval(0, 1), 1},
        {"one side covers the other", orOf(atMostOne, clockExpr(1, 0, 4, false)), interval(0, 5), 1,
         interval(0, 4), 1},
    };
    // The test adds the clocks t(0) and x before it builds and analyses the System.
    for (const char* clock : {"t(0)", "x"}) addClock(clock);
    base::Ref<System> system(new System(0));
    system->analyse();
    PooledStateGuard state(SymbolicState::create(system.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its starting zone again, since evaluating the previous case changed it.
        state.get()->zone = c.zone;
        EXPECT_EQ(c.expression->evaluate(state.get()), c.value);
        EXPECT_EQ(state.get()->zone.size(), c.zones);
        EXPECT_EQ(state.get()->zone.relation(c.expected), dbm::Equal);
    }
}

// A bound outside the zone library's range, from a client's integer, and a
// conjunction whose zone would need one fail at the constraint's position,
// or at the span of the conjunction; a bound at the edge is taken.
TEST_F(StateExpressionsOnZones, ClockBoundsOutOfRangeAreEvaluationErrors) {
    for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
    // i has domain [0, 5], but the cases write values outside it straight into the state's
    // integers, as a client's integer could be.
    integerInfoTable().add("i", 0, 5, 1);
    const uint32_t x = 1, y = 2;
    const int32_t M = dbm::maxBoundValue;
    // x - t(0) <= i at 10-15, then t(0) - y <= 0 at 20-25.
    ClockConstraint xAtMostI = clockConstraint(x, 0, 0, false);
    // The bound now reads integer cell 0, which is i, so the constraint is x - t(0) <= i.
    xAtMostI.bound = ExpressionRef(new RegularVariable(0));
    xAtMostI.position = {10, 15};
    ClockConstraint yAtLeastZero = clockConstraint(0, y, 0, false);
    yAtLeastZero.position = {20, 25};
    auto* both = new ClockExpr(xAtMostI);
    const ExpressionRef guard(both);
    both->append(ClockExpr(yAtLeastZero));
    // The negation is t(0) - x < -i, so i = -(1 << 30) makes the bound 1 << 30, beyond the range.
    const ExpressionRef negated = ClockExpr(xAtMostI).negate();

    dbm::fed_t unconstrained(3), diagonal(3);
    unconstrained.setInit();
    diagonal.setInit();
    // With y - x <= 5 and x <= M, the conjunction would bound y by M + 5, past the range. The
    // error then spans the whole conjunction, from 10 to 25.
    diagonal.constrain(y, x, dbm::lessEqual(5));
    struct Case {
        const char* name;
        ExpressionRef expression;
        int32_t i;
        dbm::fed_t zone;
        uint32_t errorStart;  // 0: no error
        uint32_t errorEnd;
    };
    const Case cases[] = {
        {"at the edge", guard, M, unconstrained, 0, 0},
        {"a client's integer beyond the range", guard, 1 << 30, unconstrained, 10, 15},
        {"negated, below the range", negated, -(1 << 30), unconstrained, 10, 15},
        {"a zone beyond the range", guard, M, diagonal, 10, 25},
    };
    base::Ref<System> system(new System(0));
    system->analyse();
    PooledStateGuard state(SymbolicState::create(system.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.get()->zone = c.zone;
        state.get()->integers[0] = c.i;
        // errorStart 0 marks a case that must succeed: it answers 1 and leaves x's upper bound at
        // exactly M.
        if (c.errorStart == 0) {
            EXPECT_EQ(c.expression->evaluate(state.get()), 1);
            EXPECT_EQ(state.get()->zone.firstZone()(x, 0), dbm::lessEqual(M));
            continue;
        }
        try {
            c.expression->evaluate(state.get());
            ADD_FAILURE() << "evaluated";
        } catch (const CannotEvaluateExpression& error) {
            EXPECT_STREQ(error.what(), "Clock bound is out of range");
            EXPECT_EQ(error.getPosition().start, c.errorStart);
            EXPECT_EQ(error.getPosition().end, c.errorEnd);
        }
    }
}

TEST(StateExpressions, Flags) {
    struct Case {
        const char* name;
        ExpressionRef expression;
        bool trivial;
        bool convex;
    };
    // In these cases, anything containing clocks is not trivial. An or is convex only when its
    // left side is trivial, and an and is convex when both sides are.
    const Case cases[] = {
        {"constant", constant(1), true, true},
        {"clocks", clockExpr(1, 0, 5, false), false, true},
        {"or(constant, clocks)", orOf(constant(1), clockExpr(1, 0, 5, false)), false, true},
        {"or(clocks, constant)", orOf(clockExpr(1, 0, 5, false), constant(1)), false, false},
        {"or(clocks, clocks)", orOf(clockExpr(1, 0, 5, false), clockExpr(2, 0, 5, false)), false,
         false},
        {"and(clocks, constant)", andOf(clockExpr(1, 0, 5, false), constant(1)), false, true},
        {"and(or(clocks, constant), clocks)",
         andOf(orOf(clockExpr(1, 0, 5, false), constant(1)), clockExpr(1, 0, 5, false)), false,
         false},
        {"and(constant, constant)", andOf(constant(1), constant(0)), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expression->isTrivial(), c.trivial);
        EXPECT_EQ(c.expression->isConvex(), c.convex);
    }
}

TEST(StateExpressions, NegatingClockConstraints) {
    // Negating x1 - x0 <= 5 with range [0, 10] gives a strict constraint with the clock sets
    // swapped and the range [-high, -low] = [-10, 0]. Its bound is wrapped in a Product, which
    // evaluates to -5, as the recorded call shows.
    ClockConstraint ranged = clockConstraint(1, 0, 5, false);
    ranged.low = 0;
    ranged.high = 10;
    ExpressionRef atMost5(new ClockExpr(ranged));
    ExpressionRef negated = atMost5->negate();
    auto* below = dynamic_cast<ClockExpr*>(negated.get());
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(below->getConstraints().size(), 1u);
    const ClockConstraint& c = below->getConstraints()[0];
    EXPECT_TRUE(c.strict);
    EXPECT_EQ(c.clocksOfI, std::set<int32_t>{});
    EXPECT_EQ(c.clocksOfJ, std::set<int32_t>{1});
    EXPECT_EQ(c.low, -10);
    EXPECT_EQ(c.high, 0);
    EXPECT_NE(dynamic_cast<Product*>(c.bound.get()), nullptr);

    RecordingState state;
    negated->evaluate(&state);            // x0 - x1 < -5
    negated->negate()->evaluate(&state);  // back to x1 - x0 <= 5
    // Negating twice gives back exactly the first constraint, x1 - x0 <= 5, non-strict.
    EXPECT_EQ(state.constrained, (std::vector<Call>{{{0, 1, dbm::lessThan(-5)}}, {x1AtMost5}}));
    EXPECT_EQ(atMost5->negate()->isTrivial(), false);

    // Not (c0 and c1) is an OR of one-constraint conjunctions; negating that
    // merges them into one conjunction again.
    ExpressionRef either = twoClockConstraints()->negate();
    auto* split = dynamic_cast<OrExpr*>(either.get());
    ASSERT_NE(split, nullptr);
    EXPECT_NE(dynamic_cast<ClockExpr*>(split->getLeft().get()), nullptr);
    EXPECT_NE(dynamic_cast<ClockExpr*>(split->getRight().get()), nullptr);
    ExpressionRef again = either->negate();
    auto* merged = dynamic_cast<ClockExpr*>(again.get());
    ASSERT_NE(merged, nullptr);
    RecordingState back;
    merged->evaluate(&back);
    EXPECT_EQ(back.constrained, (std::vector<Call>{{x1AtMost5, x2Below3}}));

    // Three constraints nest to the left: (not c0 or not c1) or not c2.
    auto* three = new ClockExpr(clockConstraint(1, 0, 1, false));
    ExpressionRef held(three);
    // Appending the node to itself doubles x <= 1 into two constraints, and the next append makes
    // three. The negation nests them to the left.
    three->append(*three);
    three->append(ClockExpr(clockConstraint(1, 0, 3, false)));
    ExpressionRef chain = held->negate();
    auto* outer = dynamic_cast<OrExpr*>(chain.get());
    ASSERT_NE(outer, nullptr);
    EXPECT_NE(dynamic_cast<OrExpr*>(outer->getLeft().get()), nullptr);
    EXPECT_NE(dynamic_cast<ClockExpr*>(outer->getRight().get()), nullptr);
}

TEST(StateExpressions, NegationShapes) {
    ExpressionRef e = constant(4);
    // Negating a non-clock expression wraps it in a NotExpression, and negating that gives back
    // the same operand pointer, not a copy.
    ExpressionRef notE = e->negate();
    auto* wrapped = dynamic_cast<NotExpression*>(notE.get());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getOperand(), e);
    EXPECT_EQ(notE->negate(), e);  // the operand itself

    ExpressionRef notAnd = andOf(constant(1), constant(0))->negate();
    auto* deMorgan = dynamic_cast<OrExpr*>(notAnd.get());
    ASSERT_NE(deMorgan, nullptr);
    EXPECT_NE(dynamic_cast<NotExpression*>(deMorgan->getLeft().get()), nullptr);
    // not (1 and 0) becomes not 1 or not 0 = 0 or 1 = 1. Only constants are read, so a null state
    // is passed.
    EXPECT_EQ(notAnd->evaluate(nullptr), 1);

    ExpressionRef notOr = orOf(constant(1), clockExpr(1, 0, 5, false))->negate();
    EXPECT_NE(dynamic_cast<AndExpr*>(notOr.get()), nullptr);

    // makeConjunction builds an AndExpr when one side is not clocks. Two ClockExprs are merged
    // into one, with the left side's constraints first.
    ExpressionRef mixed =
        makeConjunction(clockExpr(1, 0, 5, false), andOf(constant(1), constant(1)));
    EXPECT_NE(dynamic_cast<AndExpr*>(mixed.get()), nullptr);
    ExpressionRef joined = makeConjunction(clockExpr(1, 0, 1, false), twoClockConstraints());
    auto* clocks = dynamic_cast<ClockExpr*>(joined.get());
    ASSERT_NE(clocks, nullptr);
    RecordingState state;
    clocks->evaluate(&state);
    EXPECT_EQ(state.constrained,
              (std::vector<Call>{{{1, 0, dbm::lessEqual(1)}, x1AtMost5, x2Below3}}));
}

TEST(StateExpressions, TrivialOperandsAreRequired) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* message;
    };
    // The constructors throw Bug for a non-trivial operand: Product checks its left operand and
    // CommaExpression its right, and both give the BinaryExpression message.
    const Case cases[] = {
        {"not", [] { NotExpression n(clockExpr(1, 0, 5, false)); },
         "NotExpression used with non-trivial expression."},
        {"product", [] { Product p(clockExpr(1, 0, 5, false), constant(1)); },
         "BinaryExpression used with non-trivial expressions."},
        {"comma", [] { CommaExpression c(constant(1), clockExpr(1, 0, 5, false)); },
         "BinaryExpression used with non-trivial expressions."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.make();
            ADD_FAILURE() << "no Bug";
        } catch (const Bug& bug) {
            EXPECT_STREQ(bug.what(), c.message);
        }
    }
}

TEST(StateExpressions, DisjunctiveNormalForm) {
    ExpressionRef a = constant(1), b = constant(2), c = clockExpr(1, 0, 5, false), d = constant(4);
    DisjunctiveForm form;
    // (a or b) and (c or d) distributes into four conjunctions, in the order a-c, a-d, b-c, b-d.
    andOf(orOf(a, b), orOf(c, d))->normalise(form);
    const DisjunctiveForm expected = {{a, c}, {a, d}, {b, c}, {b, d}};
    EXPECT_EQ(form, expected);

    // Appends to what is there; a conjunction of conjunctions flattens.
    andOf(a, andOf(b, c))->normalise(form);
    ASSERT_EQ(form.size(), 5u);
    EXPECT_EQ(form[4], (Conjunction{a, b, c}));
}

class LoggingVisitor : public ExpressionVisitor {
public:
    // Each visit appends the node's kind, or a constant's value, so the log shows the order of
    // visits.
    void visitProduct(Product*) override { log += "product "; }
    void visitCommaExpression(CommaExpression*) override { log += "comma "; }
    void visitConstant(Constant* c) override { log += std::to_string(c->getValue()) + " "; }
    void visitNotExpression(NotExpression*) override { log += "not "; }
    void visitClockExpr(ClockExpr*) override { log += "clocks "; }
    void visitAndExpr(AndExpr*) override { log += "and "; }
    void visitOrExpr(OrExpr*) override { log += "or "; }
    std::string log;
};

TEST(StateExpressions, VisitorOrder) {
    struct Case {
        ExpressionRef expression;
        const char* log;
    };
    const Case cases[] = {
        {andOf(notOf(constant(1)), orOf(constant(2), constant(3))), "1 not 2 3 or and "},
        {product(constant(4), comma(constant(5), constant(6))), "4 5 6 comma product "},
        {andOf(clockExpr(1, 0, 5, false), incrementMeta()), "clocks and "},
    };
    for (const Case& c : cases) {
        LoggingVisitor visitor;
        c.expression->accept(&visitor);
        EXPECT_EQ(visitor.log, c.log);
    }
}

}  // namespace
