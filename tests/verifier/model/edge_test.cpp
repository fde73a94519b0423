/*
 * Tests one edge of a process built by the fixture: its written and dumped text, how its trivial
 * and clock guards are evaluated on a RecordingState, what its setters for reset clocks and
 * written variables keep, its sync defaults, and which exceptions from a guard reach the caller.
 * Each test first calls thirdEdge, which builds and analyses process P and returns its last edge.
 * The setters are then called on that edge before anything is read or evaluated.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "model_fixture.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"

namespace {

using fixture::constant;
using fixture::RecordingState;

// A guard whose byte code fails with the given exception.
template <typename Failure>
class FailingExpression : public TrivialExpression {
public:
    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState*) override;
};

// The error carries start 4 and end 9, so a test can check that its position reaches the caller
// unchanged.
template <>
int32_t FailingExpression<CannotEvaluateExpression>::evaluate(PublicState*) {
    throw CannotEvaluateExpression("Division by zero", 4, 9);
}

template <>
int32_t FailingExpression<std::runtime_error>::evaluate(PublicState*) {
    throw std::runtime_error("not an evaluation error");
}

class Edges : public fixture::ModelTablesTest {
protected:
    Edges() : table(2) {}

    // Process 0, "P", l0 -> l1 with edges 0, 1 and 2; the last is returned.
    Edge* thirdEdge() {
        fixture::ProcessBuilder builder(table, 0, "P");
        builder.location("l0");
        builder.location("l1");
        builder.edge(0, 1);
        builder.edge(1, 0);
        Edge* edge = builder.edge(0, 1);
        process = builder.build();
        // The process is analysed after it is built and before any test uses the returned edge.
        process->analyse();
        return edge;
    }

    LocationTable table;
    base::Ref<Process> process;
};

TEST_F(Edges, WriteAndDump) {
    Edge* edge = thirdEdge();
    edge->setGuard(constant(1), constant(1), "g");
    edge->setSync(constant(0), {}, "s");
    edge->setUpdate(constant(0), "u");

    std::ostringstream written;
    edge->write(written);
    EXPECT_EQ(written.str(), "0 3\n");

    std::ostringstream flat, indented;
    edge->dump(flat, 0);
    edge->dump(indented, 1);
    EXPECT_EQ(flat.str(), "P.l0->P.l1 { g, s, u }");
    // At indent 1 a tab goes before the edge and a second one before the guard text, as the
    // expected string shows.
    EXPECT_EQ(indented.str(), "\tP.l0->P.l1 { \tg, s, u }");

    try {
        edge->print();
        // FAIL is reached only if print returns instead of throwing a Bug.
        FAIL() << "no Bug";
    } catch (const Bug& bug) {
        EXPECT_STREQ(bug.what(), "Edge::print() should NOT be used !!");
    }
}

TEST_F(Edges, GuardsAndSets) {
    Edge* edge = thirdEdge();
    RecordingState state;

    edge->setGuard(constant(0), fixture::clockExpr(1, 0, 5, false), "x <= 5 && false");
    // evaluateGuard reads only the trivial guard, constant 0 here, so it is false and no
    // constraint reaches the zone. The clock guard is evaluated separately; with zoneAnswer false
    // it answers false, and by then two calls have been recorded.
    EXPECT_FALSE(edge->evaluateGuard(&state));
    EXPECT_TRUE(state.constrained.empty());
    EXPECT_TRUE(edge->evaluateClockGuard(&state));
    state.zoneAnswer = false;
    EXPECT_FALSE(edge->evaluateClockGuard(&state));
    EXPECT_EQ(state.constrained.size(), 2u);

    // An empty guard text is accepted, and any non-zero trivial guard, here 2, counts as true.
    edge->setGuard(constant(2), constant(1), "");
    EXPECT_TRUE(edge->evaluateGuard(&state));

    // Each setter takes two sets, and the getters return the second one: {2, 3} and {5}.
    edge->setResetClocks({1}, {2, 3});
    edge->setWrittenVariables({4}, {5});
    EXPECT_EQ(edge->getResetClocks(), (std::set<int32_t>{2, 3}));
    EXPECT_EQ(edge->getWrittenVariables(), (std::set<int32_t>{5}));
    // No sync is set in this test, so the edge keeps its default: the text "tau", no values, and
    // an expression that evaluates to 0.
    EXPECT_EQ(edge->getSyncText(), "tau");
    EXPECT_TRUE(edge->getSyncValues().empty());
    EXPECT_EQ(edge->getSync()->evaluate(&state), 0);
}

TEST_F(Edges, OnlyEvaluationErrorsLeaveAGuard) {
    Edge* edge = thirdEdge();
    RecordingState state;
    edge->setGuard(ExpressionRef(new FailingExpression<CannotEvaluateExpression>()), constant(1),
                   "");
    try {
        // A CannotEvaluateExpression from the guard leaves evaluateGuard as it was thrown, still
        // starting at 4.
        edge->evaluateGuard(&state);
        FAIL() << "no CannotEvaluateExpression";
    } catch (const CannotEvaluateExpression& error) {
        EXPECT_EQ(error.getPosition().start, 4u);
    }

    edge->setGuard(constant(1), ExpressionRef(new FailingExpression<std::runtime_error>()), "");
    // Any other exception from the clock guard ends the process, so this is a death test; the
    // empty pattern accepts any message.
    EXPECT_DEATH(edge->evaluateClockGuard(&state), "");
}

}  // namespace
