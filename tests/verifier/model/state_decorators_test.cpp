/*
 * Tests of the PublicState decorators over a SmallModel initial state, and of System::stepBack,
 * which maps a target zone back over a transition. SimulatingStateDecorator, StepBackRecorder and
 * ResetIndicator run on the fixture's integer and meta arrays, and the zone record must stay the
 * same. ConstraintRecorder writes through to the state's own integers, and only a bare
 * StateDecorator exposes the symbolic state. The stepBack tests trace undone resets, source
 * invariants and guards, the range errors on clock bounds, the order in which resets are undone,
 * and disjunctions that split a zone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "byte_code_fixture.h"
#include "dbm/fed.h"
#include "model_fixture.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/program_expression.h"
#include "verifier/model/state_decorators.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_table.h"

namespace {

using dbm::lessEqual;
using dbm::lessThan;
using fixture::clockExpr;
using fixture::effect;
using fixture::SmallModel;
using fixture::zoneOf;

using Constraints = std::vector<std::vector<int32_t>>;

// Turns constraints into {i, j, raw bound} rows, so they compare with brace lists.
Constraints listed(const std::vector<dbm::clock_constraint_t>& constraints) {
    Constraints list;
    for (const dbm::clock_constraint_t& c : constraints) {
        list.push_back({static_cast<int32_t>(c.i), static_cast<int32_t>(c.j), c.bound});
    }
    return list;
}

// Resets x := 0, then y := 5.
ExpressionRef resetXThenY() {
    // Answers 0, so as a guard the expression would be false; only its resets matter here.
    return effect([](PublicState* state) {
        state->resetClock(SmallModel::x, 0);
        state->resetClock(SmallModel::y, 5);
        return 0;
    });
}

class Decorators : public fixture::ModelTablesTest {
protected:
    // i = 4 and trace index 6 differ from SmallModel's initial values, so a test can tell a value
    // read from the state from a default or a copy.
    void SetUp() override {
        fixture::ModelTablesTest::SetUp();
        model = std::make_unique<SmallModel>();
        state = model->system->getInitialState();
        state->integers[SmallModel::i] = 4;
        state->traceIndex = 6;
        // Keeps a copy of the zone whose head expectZoneUntouched compares with the state's later
        // one.
        zoneBefore = state->zone;
    }
    // The state goes back before the model whose system made it is destroyed.
    void TearDown() override {
        state->release();
        model.reset();
        fixture::ModelTablesTest::TearDown();
    }

    // The state's zone is still the very record it had.
    void expectZoneUntouched() const { EXPECT_EQ(state->zone.head(), zoneBefore.head()); }

    std::unique_ptr<SmallModel> model;
    SymbolicState* state = nullptr;
    dbm::fed_t zoneBefore;
    // The copies handed to the decorators, sized to SmallModel's two integers and two metas.
    int32_t integers[2] = {};
    int32_t metas[2] = {};
};

TEST_F(Decorators, SimulatingStateChangesOnlyItsCopies) {
    // The decorator fills the arrays from the state: i = 4 from SetUp and #hidden = 3 from the
    // model.
    SimulatingStateDecorator simulating(state, integers, metas);
    EXPECT_EQ(integers[SmallModel::i], 4);
    EXPECT_EQ(metas[SmallModel::hidden], 3);

    // x := 0, i := i + 1 and y := 0, run as a transition's updates.
    Edge* const transition[] = {model->send, model->receive, nullptr};
    // The null entry ends the list of edges in the transition.
    model->system->applyUpdates(&simulating, transition);
    EXPECT_EQ(integers[SmallModel::i], 5);
    EXPECT_EQ(state->integers[SmallModel::i], 4);
    // Answers true and leaves the real zone as it was.
    const dbm::clock_constraint_t xAboveOne{0, SmallModel::x, lessThan(-1)};
    EXPECT_TRUE(simulating.constrain(&xAboveOne, 1));
    expectZoneUntouched();
    EXPECT_EQ(simulating.getLocation(0), model->p0);
    EXPECT_EQ(simulating.getTraceIndex(), 6);
}

TEST_F(Decorators, StepBackRecorderRecordsInOrder) {
    StepBackRecorder recorder(state, integers, metas);
    // x - t(0) <= 3 and y - x < 0 are recorded as raw bounds in evaluation order, and the
    // conjunction answers 1 because the recorder accepts every constraint.
    ClockExpr conjunction(fixture::clockConstraint(1, 0, 3, false));
    conjunction.append(ClockExpr(fixture::clockConstraint(2, 1, 0, true)));
    EXPECT_EQ(conjunction.evaluate(&recorder), 1);
    EXPECT_EQ(listed(recorder.getConstraints()),
              (Constraints{{1, 0, lessEqual(3)}, {2, 1, lessThan(0)}}));

    resetXThenY()->evaluate(&recorder);
    ASSERT_EQ(recorder.getResets().size(), 2u);
    EXPECT_EQ(recorder.getResets()[0].clock, SmallModel::x);
    EXPECT_EQ(recorder.getResets()[0].value, 0);
    EXPECT_EQ(recorder.getResets()[1].clock, SmallModel::y);
    EXPECT_EQ(recorder.getResets()[1].value, 5);
    expectZoneUntouched();
}

TEST_F(Decorators, ResetIndicatorMarksResetValues) {
    // Indexed by clock: a reset clock gets its value, while t(0) and any clock not reset keep -1.
    std::vector<double> resetValues(3, -1.0);
    ResetIndicator indicator(state, integers, metas, resetValues.data());
    resetXThenY()->evaluate(&indicator);
    EXPECT_EQ(resetValues, (std::vector<double>{-1.0, 0.0, 5.0}));
    expectZoneUntouched();
}

TEST_F(Decorators, ConstraintRecorderCollectsOverTheStatesOwnVariables) {
    std::vector<dbm::clock_constraint_t> collected;
    ConstraintRecorder recorder(state, collected);
    EXPECT_EQ(recorder.getIntegers(), state->integers.data());
    // The update reaches the state's own integers, so i goes from 4 to 5.
    model->send->getUpdate()->evaluate(&recorder);
    EXPECT_EQ(state->integers[SmallModel::i], 5) << "updates reach the state's variables";
    EXPECT_TRUE(collected.empty()) << "resets are ignored";

    // Invariants come in process order: p0's x <= 5, then q0's y <= 10.
    collectInvariantConstraints(state, collected);
    EXPECT_EQ(listed(collected),
              (Constraints{{SmallModel::x, 0, lessEqual(5)}, {SmallModel::y, 0, lessEqual(10)}}));
    collected.clear();
    Edge* const transition[] = {model->send, model->receive, nullptr};
    // Only send has a clock guard; x >= 2 is stored as t(0) - x <= -2.
    collectGuardConstraints(state, transition, collected);
    EXPECT_EQ(listed(collected), (Constraints{{0, SmallModel::x, lessEqual(-2)}}));
    expectZoneUntouched();
}

// Only the forwarding decorator shows the symbolic state: the others hide it,
// so what needs its federation must not run on them.
TEST_F(Decorators, OnlyTheForwardingDecoratorShowsTheSymbolicState) {
    // The bare StateDecorator, with nothing overridden, forwards every call to the state.
    struct Forwarding : StateDecorator {
        explicit Forwarding(PublicState* state) : StateDecorator(state) {}
    } forwarding(state);
    std::vector<double> resetValues(3);
    std::vector<dbm::clock_constraint_t> collected;
    SimulatingStateDecorator simulating(state, integers, metas);
    StepBackRecorder stepBack(state, integers, metas);
    ResetIndicator indicator(state, integers, metas, resetValues.data());
    ConstraintRecorder constraints(state, collected);

    EXPECT_EQ(forwarding.getSymbolicState(), state);
    EXPECT_EQ(forwarding.getIntegers(), state->integers.data());
    for (PublicState* view :
         std::vector<PublicState*>{&simulating, &stepBack, &indicator, &constraints}) {
        EXPECT_EQ(view->getSymbolicState(), nullptr);
        EXPECT_EQ(view->getLocation(1), model->q0);
        EXPECT_EQ(view->getTraceIndex(), 6);
    }

    // An OR of two clock conditions needs the federation: a clear error.
    OrExpr either(clockExpr(SmallModel::x, 0, 1, false), clockExpr(0, SmallModel::x, -3, false));
    // Without the federation, the decorator cannot split the zone for the OR, so it throws Bug.
    EXPECT_THROW(either.evaluate(&stepBack), Bug);
    // The byte code's zone test cannot ask a hidden zone: it holds there.
    base::Ref<Program> program(new Program(base::Ref<VariableTable>(new VariableTable())));
    using enum Opcode;
    // x - t(0) < 0
    fixture::emitAll(*program, {{Push, SmallModel::x}, {Push, 0}, {Push, 0}, {Cexpr, 1}, {Halt}});
    ProgramExpression xBelowZero(program, 0);
    // The real zone has x >= 0, so x - t(0) < 0 fails and the expression answers 0.
    EXPECT_EQ(xBelowZero.evaluate(state), 0);
    // The simulating decorator accepts the constraint without a zone, so the same test answers 1.
    EXPECT_EQ(xBelowZero.evaluate(&simulating), 1);
    expectZoneUntouched();

    // The forwarding decorator changes the state itself.
    const dbm::clock_constraint_t xAtMostOne{SmallModel::x, 0, lessEqual(1)};
    // Narrowing through the forwarding decorator replaces the state's zone record.
    EXPECT_TRUE(forwarding.constrain(&xAtMostOne, 1));
    EXPECT_NE(state->zone.head(), zoneBefore.head());
}

using StepBack = fixture::ModelTablesTest;

// Over the edge send of P (from p0 {x <= 5}, guard x >= 2, x := 0, i := i + 1)
// with Q in q0 {y <= 10}.
TEST_F(StepBack, UndoesResetsThenAppliesInvariantsAndGuards) {
    // The source is the initial state, with P in p0 and Q in q0.
    SmallModel model;
    PooledStateGuard source(model.system->getInitialState());
    const dbm::fed_t sourceZone = source.get()->zone;
    Edge* const transition[] = {model.send, nullptr};
    const uint32_t x = SmallModel::x;
    const uint32_t y = SmallModel::y;

    // The target is x = 0 and y = 3. Undoing x := 0 frees x, and p0's invariant x <= 5 and the
    // guard x >= 2 then give x in [2, 5], with y still 3.
    dbm::fed_t target =
        zoneOf(3, {{x, 0, lessEqual(0)}, {y, 0, lessEqual(3)}, {0, y, lessEqual(-3)}});
    model.system->stepBack(source.get(), transition, target);
    const dbm::fed_t expected = zoneOf(
        3,
        {{x, 0, lessEqual(5)}, {0, x, lessEqual(-2)}, {y, 0, lessEqual(3)}, {0, y, lessEqual(-3)}});
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(target.relation(expected), dbm::Equal);

    // A target with x = 5 cannot follow x := 0, so nothing remains.
    dbm::fed_t unreachable = zoneOf(3, {{x, 0, lessEqual(5)}, {0, x, lessEqual(-5)}});
    model.system->stepBack(source.get(), transition, unreachable);
    EXPECT_TRUE(unreachable.isEmpty());

    // The update ran on copies, so i keeps its initial 1.
    EXPECT_EQ(source.get()->integers[SmallModel::i], 1) << "the update ran on copies";
    EXPECT_EQ(source.get()->zone.head(), sourceZone.head());
}

// A reset beyond the zone's range fails as the update's assignment, and
// constraints whose zone would need a bound beyond it fail too; so does
// undoing a reset that no byte code checked, or whose value, put back into
// the zone, needs such a bound.
TEST_F(StepBack, ClockBoundsOutOfRangeAreEvaluationErrors) {
    const uint32_t x = SmallModel::x;
    const uint32_t y = SmallModel::y;
    const int32_t M = dbm::maxBoundValue;
    // x := v as byte code, through the clock's variable.
    auto storeX = [](int32_t v) {
        base::Ref<VariableTable> variables(new VariableTable());
        variables->addClockVariable(SmallModel::x);
        base::Ref<Program> program(new Program(variables));
        using enum Opcode;
        fixture::emitAll(*program, {{Push, 0}, {Push, v}, {Store}, {Halt}});
        return ExpressionRef(new ProgramExpression(program, 0));
    };
    // x := v on the state itself, as no byte code would.
    auto resetXTo = [](int32_t v) {
        return effect([v](PublicState* state) {
            state->resetClock(SmallModel::x, v);
            return 0;
        });
    };
    // Each case replaces tau's update and clock guard, and the target is the zone to step back
    // through it.
    struct Case {
        const char* name;
        ExpressionRef update;
        ExpressionRef clockGuard;
        dbm::fed_t target;
        const char* error;  // null: none
    };
    // The error cases push a bound past M. With y - x <= 5 and x <= M, y would need M + 5, and
    // undoing x := M where y >= x + 5 would need y >= M + 5. A reset to 2^30 or to -1 made on the
    // state itself, with no byte code to check it, gives the same clock-bound error, whereas the
    // byte-code store of 2^30 fails as the assignment.
    const Case cases[] = {
        {"x := M", storeX(M), fixture::constant(1), zoneOf(3, {{x, 0, lessEqual(M)}}), nullptr},
        {"x := 2^30", storeX(1 << 30), fixture::constant(1), zoneOf(3, {}),
         "Assignment is out of range"},
        {"x <= M with y - x <= 5", fixture::constant(0), clockExpr(x, 0, M, false),
         zoneOf(3, {{y, x, lessEqual(5)}}), "Clock bound is out of range"},
        {"x reset to 2^30 by the state", resetXTo(1 << 30), fixture::constant(1), zoneOf(3, {}),
         "Clock bound is out of range"},
        {"x reset to -1 by the state", resetXTo(-1), fixture::constant(1), zoneOf(3, {}),
         "Clock bound is out of range"},
        {"x := M undone where y - x >= 5", storeX(M), fixture::constant(1),
         zoneOf(3, {{x, y, lessEqual(-5)}}), "Clock bound is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh SmallModel, which needs empty tables.
        fixture::resetModelTables();
        SmallModel model;
        model.tau->setUpdate(c.update, "");
        model.tau->setGuard(fixture::constant(1), c.clockGuard, "");
        PooledStateGuard source(model.system->getInitialState());
        // tau leaves p1, and neither p1 nor q1 has an invariant, so only tau's guard and update
        // shape the zone.
        source.get()->setLocation(0, model.p1);
        source.get()->setLocation(1, model.q1);
        Edge* const transition[] = {model.tau, nullptr};
        dbm::fed_t zone = c.target;
        // A case passes either with no error and a zone that is not empty, or with the expected
        // CannotEvaluateExpression message.
        try {
            model.system->stepBack(source.get(), transition, zone);
            EXPECT_EQ(c.error, nullptr);
            EXPECT_FALSE(zone.isEmpty());
        } catch (const CannotEvaluateExpression& error) {
            ASSERT_NE(c.error, nullptr);
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

// x := 3 then x := 0 lands in x = 0; undoing the first reset first would
// demand x = 3 there and find nothing.
TEST_F(StepBack, UndoesTheLastResetFirst) {
    SmallModel model;
    model.tau->setUpdate(effect([](PublicState* state) {
                             state->resetClock(SmallModel::x, 3);
                             state->resetClock(SmallModel::x, 0);
                             return 0;
                         }),
                         "x := 3, x := 0");
    PooledStateGuard source(model.system->getInitialState());
    source.get()->setLocation(0, model.p1);
    Edge* const transition[] = {model.tau, nullptr};
    const uint32_t x = SmallModel::x;
    const uint32_t y = SmallModel::y;

    // Undoing x := 0 first frees x, so undoing x := 3 finds x = 3 in the zone and frees x again.
    // That leaves y = 1 with x unbounded.
    dbm::fed_t target =
        zoneOf(3, {{x, 0, lessEqual(0)}, {y, 0, lessEqual(1)}, {0, y, lessEqual(-1)}});
    model.system->stepBack(source.get(), transition, target);
    const dbm::fed_t expected = zoneOf(3, {{y, 0, lessEqual(1)}, {0, y, lessEqual(-1)}});
    EXPECT_EQ(target.relation(expected), dbm::Equal);
}

// x != 3, as the compiler writes it (x < 3 or x > 3), cuts the valuations
// x = 3 out of the zone, as a guard and as a source invariant alike.
TEST_F(StepBack, DisjunctionsOfClockConditionsSplitTheZone) {
    const uint32_t x = SmallModel::x;
    const auto notThree = [] {
        return ExpressionRef(new OrExpr(clockExpr(SmallModel::x, 0, 3, true),
                                        clockExpr(0, SmallModel::x, -3, true)));
    };
    // x in [2, 4] without x = 3 is [2, 3) together with (3, 4].
    dbm::fed_t expected = zoneOf(3, {{x, 0, lessThan(3)}, {0, x, lessEqual(-2)}});
    expected.unionWith(zoneOf(3, {{x, 0, lessEqual(4)}, {0, x, lessThan(-3)}}));
    // The same condition is tried as tau's guard and as the source location p1's invariant, on
    // fresh tables each round.
    for (const bool asGuard : {true, false}) {
        SCOPED_TRACE(asGuard ? "guard" : "invariant");
        fixture::resetModelTables();
        SmallModel model;
        if (asGuard) {
            model.tau->setGuard(fixture::constant(1), notThree(), "x != 3");
        } else {
            model.p1->setInvariant(notThree(), "x != 3");
        }
        PooledStateGuard source(model.system->getInitialState());
        source.get()->setLocation(0, model.p1);
        source.get()->setLocation(1, model.q1);
        Edge* const transition[] = {model.tau, nullptr};
        dbm::fed_t zone = zoneOf(3, {{x, 0, lessEqual(4)}, {0, x, lessEqual(-2)}});
        model.system->stepBack(source.get(), transition, zone);
        EXPECT_TRUE(zone.isIncludedIn(expected));
        EXPECT_TRUE(expected.isIncludedIn(zone));
    }
}

}  // namespace
