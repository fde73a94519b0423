// Concrete traces: the backward refinement of a replayed trace, the choice of
// clock valuations and delays along it, and the two views they run updates
// and guards on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checker_fixture.h"
#include "dbm/fed.h"
#include "verifier/checker/path.h"
#include "verifier/checker/path_concretisation.h"
#include "verifier/checker/path_refinement.h"
#include "verifier/checker/proxy_state.h"
#include "verifier/checker/reset_recorder.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/state_decorators.h"

using namespace fixture;

namespace {

// Resets to 0 and to other values, strict and non-strict bounds, a committed
// location and a second process whose clock runs along. Clock differences
// have a model of their own: with resets to values other than 0 the search
// only over-approximates them and gives no trace.
const char* const CLOCKS_MODEL =
    "clock x, y, z; int[0,1] n;"
    " process P() { state a { x <= 3 }, b { y <= 6 }, c, d; commit c; init a;"
    "   trans a -> b { guard x > 1; assign x = 0; },"
    "         b -> c { guard y > 2 && x >= 1; assign y = 2, n = 1; },"
    "         c -> d { assign z = 0; }; }"
    " process Q() { clock w; state s { w < 5 }, t; init s;"
    "   trans s -> t { guard w > 2 && n == 1 && z < 1; }; }"
    " system P, Q;";
const char* const DIFFERENCES_MODEL =
    "clock x, y;"
    " process P() { state a { x <= 3 }, b { y - x < 4 }, c; init a;"
    "   trans a -> b { guard x > 1; assign x = 0; },"
    "         b -> c { guard y - x > 1 && x >= 1; assign y = 0; }; }"
    " process Q() { clock w; state s, t; init s;"
    "   trans s -> t { guard w - y > 1 && w < 7; }; }"
    " system P, Q;";

// A trace the checker found, replayed into a chain of Path steps.
struct Replayed {
    Replayed(const char* model, const char* property, int32_t order = 0) : loaded(model) {
        VerifierOptions options;
        options.traceKind = 1;
        options.order = order;
        checker = base::Ref<ModelChecker>(new ModelChecker(&loaded.document, options));
        TestJob job(*checker, property);
        EXPECT_EQ(letter(job.check()), 'T');
        if (!job.first) return;
        last = job.last;
        EXPECT_NE(last, nullptr);
        length = job.first->length();
    }

    uint32_t statesInUse() const {
        const StatePool& pool = checker->getSystem()->getStatePool();
        return pool.madeCount() - pool.pooledCount();
    }

    Loaded loaded;
    base::Ref<ModelChecker> checker;
    PathRef last;
    int32_t length = 0;
};

bool holds(const dbm::DoubleValuation& v, const dbm::clock_constraint_t& c) {
    const double excess = v[c.i] - v[c.j] - dbm::boundValue(c.bound);
    return dbm::isStrict(c.bound) ? excess < -1e-9 : excess <= 1e-9;
}

void expectHolds(const dbm::DoubleValuation& v,
                 const std::vector<dbm::clock_constraint_t>& constraints, const char* what) {
    for (const dbm::clock_constraint_t& c : constraints) {
        EXPECT_TRUE(holds(v, c)) << what << ": x" << c.i << " - x" << c.j << " against raw "
                                 << c.bound;
    }
}

bool inOneZone(const dbm::fed_t& federation, const dbm::DoubleValuation& from,
               const dbm::DoubleValuation& to) {
    return std::any_of(federation.begin(), federation.end(), [&](const dbm::dbm_t& zone) {
        return zone.containsRealPoint(from) && zone.containsRealPoint(to);
    });
}

// Goes forward from the valuation at the first step's entry: in each step the
// valuation and the one its delay leads to lie in one zone of the step's
// state (so does everything between) and meet its invariants; the delay is
// not negative and 0 where time may not pass; the next transition's clock
// guards hold and its resets give the valuation entering the next step. The
// walk ends at the valuation the concretisation started from.
void expectConcrete(Path* first, dbm::DoubleValuation v, const dbm::DoubleValuation& end) {
    const uint32_t clocks = v.size();
    int32_t index = 0;
    for (Path* step = first; step != nullptr; step = step->getNext(), ++index) {
        SCOPED_TRACE("step " + std::to_string(index));
        SymbolicState* state = step->getState();
        const double delay = step->getDelay();
        EXPECT_GE(delay, 0.0);
        if (!state->mayDelay()) {
            EXPECT_EQ(delay, 0.0);
        }
        dbm::DoubleValuation after = v;
        for (uint32_t k = 1; k < clocks; ++k) after[k] += delay;
        EXPECT_TRUE(inOneZone(state->zone, v, after));
        std::vector<dbm::clock_constraint_t> invariants;
        collectInvariantConstraints(state, invariants);
        expectHolds(v, invariants, "invariant on entry");
        expectHolds(after, invariants, "invariant after the delay");
        v = after;
        Path* next = step->getNext();
        if (next == nullptr) break;

        std::vector<dbm::clock_constraint_t> guards;
        collectGuardConstraints(state, next->getEdges().get(), guards);
        expectHolds(v, guards, "guard");
        std::vector<int32_t> integers(state->integers.size());
        std::vector<int32_t> metas(state->metas.size());
        std::vector<double> resets(clocks, -1.0);
        ResetIndicator indicator(state, integers.data(), metas.data(), resets.data());
        state->getSystem()->applyUpdates(&indicator, next->getEdges().get());
        for (uint32_t k = 1; k < clocks; ++k) {
            if (resets[k] >= 0) v[k] = resets[k];
        }
    }
    for (uint32_t k = 0; k < clocks; ++k) EXPECT_NEAR(v[k], end[k], 1e-9) << "clock " << k;
}

// Valuations of the last zone: the one the zone library chooses, and that
// one moved on in time by a few delays the zone allows.
std::vector<dbm::DoubleValuation> endValuations(const dbm::fed_t& zone) {
    dbm::DoubleValuation chosen(zone.getDimension());
    zone.getValuation(chosen);
    std::vector<dbm::DoubleValuation> ends{chosen};
    for (const double delay : {0.25, 0.75, 2.5}) {
        dbm::DoubleValuation later = chosen;
        for (uint32_t k = 1; k < later.size(); ++k) later[k] += delay;
        if (zone.containsRealPoint(later.data(), later.size())) ends.push_back(later);
    }
    return ends;
}

// Depth-first search (order 1) finds long traces that wander.
struct TraceCase {
    const char* model;
    const char* property;
    int32_t order;
};

const TraceCase TRACES[] = {
    {"fischer.tm", "E<> P(1).cs && P(2).wait", 0},
    {"fischer.tm", "E<> P(1).cs && P(2).wait", 1},
    {"train_gate.tm", "E<> Lamp.lit && Train(1).Stop", 0},
    {"train_gate.tm", "E<> Lamp.lit && Train(1).Stop", 1},
    {CLOCKS_MODEL, "E<> P.d && Q.t", 0},
    {DIFFERENCES_MODEL, "E<> P.c && Q.t", 0},
};

using PathConcretisation = CheckerTest;

TEST_F(PathConcretisation, RefinedTracesBecomeConcreteStepByStep) {
    for (const TraceCase& c : TRACES) {
        SCOPED_TRACE(std::string(c.property) + ", order " + std::to_string(c.order));
        Replayed trace(c.model, c.property, c.order);
        ASSERT_NE(trace.last, nullptr);
        ASSERT_GT(trace.length, 2);
        const uint32_t inUse = trace.statesInUse();
        refinePath(trace.last.get());
        EXPECT_EQ(trace.statesInUse(), inUse);

        Path* first = Path::linkForward(trace.last.get());
        for (const dbm::DoubleValuation& end : endValuations(trace.last->getState()->zone)) {
            dbm::DoubleValuation v = end;
            concretisePath(trace.last.get(), v);
            // The run starts where the initial state does.
            for (uint32_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], 0.0, 1e-9) << "clock " << k;
            expectConcrete(first, v, end);
        }
        EXPECT_EQ(trace.statesInUse(), inUse);
    }
}

// A later guard bounds how long the first state may last: y <= 3 on the
// second transition, with y as old as the first state, leaves x <= 3 of the
// first state's x <= 5 and y - x <= 3 of the second state's y - x <= 5.
TEST_F(PathConcretisation, RefinementCutsEachStateToWhatLeadsToTheLast) {
    Replayed trace(
        "process P() { clock x, y; state a { x <= 5 }, b, c; init a;"
        " trans a -> b { guard x >= 2; assign x = 0; }, b -> c { guard y <= 3; }; }"
        " system P;",
        "E<> P.c");
    ASSERT_NE(trace.last, nullptr);
    const auto x = static_cast<uint32_t>(findClock("P.x"));
    const auto y = static_cast<uint32_t>(findClock("P.y"));
    SymbolicState* second = trace.last->getPrev()->getState();
    SymbolicState* first = trace.last->getPrev()->getPrev()->getState();
    const dbm::fed_t lastBefore = trace.last->getState()->zone;
    EXPECT_EQ(first->zone.firstZone()(x, 0), dbm::lessEqual(5));
    EXPECT_EQ(second->zone.firstZone()(y, x), dbm::lessEqual(5));

    refinePath(trace.last.get());
    ASSERT_EQ(first->zone.size(), 1u);
    EXPECT_EQ(first->zone.firstZone()(x, 0), dbm::lessEqual(3));
    EXPECT_EQ(second->zone.firstZone()(y, x), dbm::lessEqual(3));
    EXPECT_EQ(second->zone.firstZone()(y, 0), dbm::lessEqual(3));
    EXPECT_EQ(trace.last->getState()->zone.exactRelation(lastBefore), dbm::Equal);
}

// Without a clock besides the reference clock there is nothing to choose.
TEST_F(PathConcretisation, NoClockNoDelay) {
    Replayed trace(
        "int[0,2] n; process P() { state a, b, c; init a;"
        " trans a -> b { assign n = 1; }, b -> c { guard n == 1; }; } system P;",
        "E<> P.c");
    ASSERT_NE(trace.last, nullptr);
    refinePath(trace.last.get());
    dbm::DoubleValuation v(1);
    concretisePath(trace.last.get(), v);
    EXPECT_EQ(v[0], 0.0);
    for (Path* step = trace.last.get(); step != nullptr; step = step->getPrev()) {
        EXPECT_EQ(step->getDelay(), 0.0);
    }
}

// A state that the transition after it cannot leave does not make a trace.
TEST_F(PathConcretisation, AGuardTheSourceDoesNotMeetIsInfeasible) {
    Replayed trace(
        "process P() { clock x, y; state a, b; init a;"
        " trans a -> b { guard x >= 2; assign y = 0; }; } system P;",
        "E<> P.b");
    ASSERT_NE(trace.last, nullptr);
    SymbolicState* source = trace.last->getPrev()->getState();
    const dbm::clock_constraint_t early{static_cast<uint32_t>(findClock("P.x")), 0,
                                        dbm::lessEqual(1)};
    ASSERT_TRUE(source->zone.constrainAll(&early, 1));
    dbm::DoubleValuation v(3);
    trace.last->getState()->zone.getValuation(v);
    const uint32_t inUse = trace.statesInUse();
    try {
        concretisePath(trace.last.get(), v);
        ADD_FAILURE() << "nothing thrown";
    } catch (const Bug& bug) {
        EXPECT_STREQ(bug.what(), "Trace appears to be infeasible");
    }
    EXPECT_EQ(trace.statesInUse(), inUse);
}

// The views of the concretisation: guards cut the caller's federation, not
// the state's own zone; updates mark each reset clock once and change no
// variable of the state.
TEST_F(PathConcretisation, TheViewsLeaveTheStateAlone) {
    Replayed trace(
        "int[0,9] n; process P() { clock x, y; state a, b; init a;"
        " trans a -> b { guard x >= 2 && y < 7; assign x = 0, n = 5, y = 1, x = 3; }; }"
        " system P;",
        "E<> P.b");
    ASSERT_NE(trace.last, nullptr);
    SymbolicState* source = trace.last->getPrev()->getState();
    const ConstEdgeArray edges = trace.last->getEdges();
    const dbm::fed_t own = source->zone;
    const int32_t n = source->integers[0];

    const auto x = static_cast<uint32_t>(findClock("P.x"));
    const auto y = static_cast<uint32_t>(findClock("P.y"));

    dbm::fed_t cut = source->zone;
    ProxyState proxy(source, cut);
    EXPECT_TRUE(edges[0]->evaluateClockGuard(&proxy));
    EXPECT_EQ(cut.firstZone()(0, x), dbm::lessEqual(-2));
    EXPECT_EQ(cut.firstZone()(y, 0), dbm::lessThan(7));
    EXPECT_EQ(proxy.getIntegers(), source->getIntegers());
    proxy.resetClock(static_cast<int32_t>(y), 4);
    EXPECT_EQ(cut.firstZone()(y, 0), dbm::lessEqual(4));
    EXPECT_EQ(cut.firstZone()(0, y), dbm::lessEqual(-4));
    EXPECT_EQ(source->zone.exactRelation(own), dbm::Equal);

    bool reset[3] = {false, false, false};
    int32_t count = 0;
    std::vector<int32_t> integers(source->integers.size());
    std::vector<int32_t> metas(source->metas.size());
    ResetRecorder recorder(source, integers.data(), metas.data(), reset, count);
    source->getSystem()->applyUpdates(&recorder, edges.get());
    EXPECT_EQ(count, 2) << "x, reset twice, counts once";
    EXPECT_FALSE(reset[0]);
    EXPECT_TRUE(reset[x] && reset[y]);
    EXPECT_EQ(integers[0], 5);
    EXPECT_EQ(source->integers[0], n);
    EXPECT_EQ(source->zone.exactRelation(own), dbm::Equal);
}

TEST(ChooseDelay, GoesBackToTheClosestLowerBoundOrJustAboveAStrictOne) {
    struct Case {
        std::vector<dbm::clock_constraint_t> lowerBounds;
        std::vector<double> valuation;
        double delay;
    };
    const Case cases[] = {
        {{{0, 1, dbm::lessEqual(-1)}}, {0, 3.5}, 2.5},
        {{{0, 1, dbm::lessThan(-1)}}, {0, 3.5}, 2.0},
        {{{0, 1, dbm::lessThan(-1)}}, {0, 1.3}, 0.0},
        // x >= 1 and y > 2 are as close: the strict one decides.
        {{{0, 1, dbm::lessEqual(-1)}, {0, 2, dbm::lessThan(-2)}}, {0, 3, 4}, 1.5},
        {{{0, 1, dbm::lessEqual(-1)}, {0, 2, dbm::lessEqual(-2)}}, {0, 3, 4.5}, 2.0},
    };
    for (const Case& c : cases) {
        const auto dimension = static_cast<uint32_t>(c.valuation.size());
        dbm::dbm_t zone(dimension);
        zone.setInit();
        for (const dbm::clock_constraint_t& bound : c.lowerBounds) {
            zone.constrain(bound.i, bound.j, bound.bound);
        }
        dbm::DoubleValuation v(dimension);
        std::copy(c.valuation.begin(), c.valuation.end(), v.data());
        EXPECT_DOUBLE_EQ(chooseDelay(zone, v), c.delay) << c.valuation.back();
    }
}

}  // namespace
