// The deadlock predicate and its negation on one state of small models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_fixture.h"
#include "model_fixture.h"
#include "verifier/checker/deadlock_expr.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/pooled_state_guard.h"

namespace {

using dbm::lessEqual;
using dbm::lessThan;
using fixture::zoneOf;

// The clock x of the one-process models below.
constexpr uint32_t x = 1;

// Builds the zone of the reference clock and x (dimension 2) bounded by lower below and upper
// above; the lower bound is negated, so lessEqual(-3) means x >= 3 and lessThan(-2) means x > 2.
dbm::fed_t between(dbm::raw_bound_t lower, dbm::raw_bound_t upper) {
    return zoneOf(2, {{0, x, lower}, {x, 0, upper}});
}

// Compares by mutual inclusion, so two federations split into different DBMs still count as equal
// when they hold the same valuations.
bool sameValuations(const dbm::fed_t& a, const dbm::fed_t& b) {
    return a.isIncludedIn(b) && b.isIncludedIn(a);
}

struct Case {
    const char* name;
    // The locations and edges of process P (clock x), in location a.
    const char* automaton;
    // The expected deadlocked part; its complement within [0, 5] is what the negation must keep.
    dbm::fed_t deadlocked;  // of x in [0, 5]
    // Replaces the first edge's clock guard by x < 3 || x > 3.
    bool notThree = false;
    // A whole model in place of P's automaton.
    const char* model = nullptr;
};

using DeadlockPredicate = fixture::CheckerTest;

TEST_F(DeadlockPredicate, SplitsAStatesZoneIntoDeadlockedValuationsAndTheRest) {
    // The empty federation, the expectation when no valuation is deadlocked, which also makes
    // evaluate expect 0.
    const dbm::fed_t none(2);
    const dbm::fed_t all = between(lessEqual(0), lessEqual(5));
    // In the urgent-synchronisation case, a -> c is enabled only while x <= 1 (c's invariant),
    // urgency forbids delay, and x >= 3 is not yet true, so exactly 1 < x < 3 is deadlocked.
    const Case cases[] = {
        {"no transition", "state a { x <= 5 }; init a;", all},
        {"a guard within reach", "state a { x <= 5 }, b; init a; trans a -> b { guard x >= 3; };",
         none},
        {"a guard beyond the invariant",
         "state a { x <= 5 }, b; init a; trans a -> b { guard x >= 7; };", all},
        {"a guard that closes", "state a { x <= 5 }, b; init a; trans a -> b { guard x <= 2; };",
         between(lessThan(-2), lessEqual(5))},
        {"a target invariant that refuses",
         "state a { x <= 5 }, b { x <= 1 }; init a; trans a -> b { guard x >= 3; };", all},
        {"a reset undone",
         "state a { x <= 5 }, b { x <= 1 }; init a;"
         " trans a -> b { guard x >= 3; assign x = 0; };",
         none},
        {"no waiting when committed",
         "state a { x <= 5 }, b; commit a; init a; trans a -> b { guard x >= 3; };",
         between(lessEqual(0), lessThan(3))},
        {"no waiting when urgent",
         "state a { x <= 5 }, b; urgent a; init a; trans a -> b { guard x >= 3; };",
         between(lessEqual(0), lessThan(3))},
        {"two edges with a gap",
         "state a { x <= 5 }, b; urgent a; init a;"
         " trans a -> b { guard x < 2; }, a -> b { guard x > 3; };",
         between(lessEqual(-2), lessEqual(3))},
        {"a disjunction of clock conditions",
         "state a { x <= 5 }, b; urgent a; init a; trans a -> b { guard x >= 0; };",
         between(lessEqual(-3), lessEqual(3)), true},
        {"no waiting with an urgent synchronisation", "", between(lessThan(-1), lessThan(3)), false,
         "urgent chan u;"
         " process P() { clock x; state a { x <= 5 }, b, c { x <= 1 }; init a;"
         "  trans a -> b { guard x >= 3; }, a -> c { sync u!; }; }"
         " process Q() { state q; init q; trans q -> q { sync u?; }; }"
         " system P, Q;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wraps the automaton in process P declaring clock x, unless the case supplies a whole
        // model.
        fixture::Loaded model(c.model != nullptr ? std::string(c.model)
                                                 : std::string("process P() { clock x; ") +
                                                       c.automaton + " } system P;");
        ModelChecker checker(&model.document, VerifierOptions());
        System* system = checker.getSystem().get();
        if (c.notThree) {
            Edge* edge = system->getProcesses()[0]->getEdges()[0].get();
            // The disjunctive guard cannot be one zone, so the predicate must handle a non-convex
            // guard; only x == 3 is then deadlocked in the urgent location.
            edge->setGuard(fixture::constant(1),
                           ExpressionRef(new OrExpr(fixture::clockExpr(x, 0, 3, true),
                                                    fixture::clockExpr(0, x, -3, true))),
                           "x != 3");
        }
        PooledStateGuard state(system->getInitialState());
        // Widens the initial zone to all of [0, 5], so every expectation is a subset of one known
        // zone.
        state.get()->zone = all;
        // Separate clones for each predicate, since evaluation narrows the zone of the state it is
        // given.
        const PooledStateGuard deadlocked(state.get()->clone());
        const PooledStateGuard live(state.get()->clone());
        ExpressionRef deadlock(new DeadlockExpr(&checker.getFilterConfiguration(), system));
        ExpressionRef notDeadlock = deadlock->negate();

        // The verdict is 1 exactly when some valuation survives, and the clone's zone is left
        // holding the deadlocked ones.
        EXPECT_EQ(deadlock->evaluate(deadlocked.get()), c.deadlocked.isEmpty() ? 0 : 1);
        EXPECT_TRUE(sameValuations(deadlocked.get()->zone, c.deadlocked));
        // The complement of the expected deadlocked set: for "a guard that closes" that is [0, 5]
        // minus (2, 5], so x in [0, 2].
        dbm::fed_t rest = all;
        rest.subtract(c.deadlocked);
        EXPECT_EQ(notDeadlock->evaluate(live.get()), rest.isEmpty() ? 0 : 1);
        EXPECT_TRUE(sameValuations(live.get()->zone, rest));
        // Evaluating the clones must not reach back into the state they were cloned from.
        EXPECT_TRUE(sameValuations(state.get()->zone, all)) << "the original is unchanged";
    }
}

// Negation alternates between the two expression types. Neither is trivial, and the negation is
// not convex. Neither can be put in disjunctive form, and normalise throws Bug for either.
TEST_F(DeadlockPredicate, NegatesIntoTheOtherAndHasNoNormalForm) {
    fixture::Loaded model("process P() { clock x; state a; init a; } system P;");
    ModelChecker checker(&model.document, VerifierOptions());
    ExpressionRef deadlock(
        new DeadlockExpr(&checker.getFilterConfiguration(), checker.getSystem().get()));
    ExpressionRef notDeadlock = deadlock->negate();
    EXPECT_NE(dynamic_cast<NotDeadlockExpr*>(notDeadlock.get()), nullptr);
    EXPECT_NE(dynamic_cast<DeadlockExpr*>(notDeadlock->negate().get()), nullptr);
    EXPECT_FALSE(deadlock->isTrivial());
    EXPECT_FALSE(notDeadlock->isConvex());
    DisjunctiveForm form;
    EXPECT_THROW(deadlock->normalise(form), Bug);
    EXPECT_THROW(notDeadlock->normalise(form), Bug);
}

}  // namespace
