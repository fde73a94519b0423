/*
 * Tests the extrapolation stages by sending hand-built states through one stage into a Collector
 * and comparing the zones that come out with zones built by the zone library. startStage connects
 * a stage to its sink, hands it the system and an optional property's ExtrapolationInfo, and
 * starts it. through then puts one state with a chosen zone through it. The last test instead runs
 * a whole exploration in which Containment stages sit on both sides of the stage under test, to
 * check that extrapolation only ever enlarges zones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dbm/bound.h"
#include "dbm/extrapolation.h"
#include "dbm/fed.h"
#include "exploration_fixture.h"
#include "exploration_loop.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/active_clock_reduction_filter.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/local_extrapolation_filter.h"
#include "verifier/search/lu_local_extrapolation_filter.h"

namespace {

using fixture::clockExpr;
using fixture::Collector;
using fixture::constant;
using fixture::ProcessBuilder;
using fixture::resetOnEveryRun;
using fixture::stateAt;
using fixture::SystemBuilder;
using Clocks = std::vector<int32_t>;

using ExtrapolationTest = fixture::ExplorationTest;

// Clock indices follow the order in which the tests call addClock: t(0) is clock 0, then x, y and
// z; a tau clock added afterwards takes the next index.
constexpr int32_t x = 1;
constexpr int32_t y = 2;
constexpr int32_t z = 3;

// Every clock below the dimension within [low, high].
dbm::fed_t allWithin(uint32_t dimension, int32_t low, int32_t high) {
    // Each clock c from 1 up gets c - 0 <= high and 0 - c <= -low, that is c >= low; allWithin(5,
    // 1, 1) pins clocks 1 to 4 to exactly 1, the hidden clock included.
    std::vector<dbm::clock_constraint_t> bounds;
    for (uint32_t c = 1; c < dimension; ++c) {
        bounds.push_back({c, 0, dbm::lessEqual(high)});
        bounds.push_back({0, c, dbm::lessEqual(-low)});
    }
    return fixture::zoneOf(dimension, bounds);
}

// x (clock 1) within [low, high] among clocks t(0) and x.
dbm::fed_t xWithin(int32_t low, int32_t high) {
    // The lower bound is written as 0 - x <= -low; an infinite high adds no upper bound, so
    // xWithin(0, dbm::infinityValue) is just x >= 0.
    std::vector<dbm::clock_constraint_t> bounds = {{0, x, dbm::lessEqual(-low)}};
    if (high != dbm::infinityValue) bounds.push_back({x, 0, dbm::lessEqual(high)});
    return fixture::zoneOf(2, bounds);
}

// Starts a stage on the system (and the property's info, when given) into a
// collector.
template <typename Stage>
void startStage(Stage& stage, Collector& sink, System* system,
                const ExtrapolationInfo* property = nullptr) {
    // The sink and the properties are all in place before start is called.
    stage.connect(&sink);
    stage.setProperty(pipeline::keys::system, system);
    if (property != nullptr) {
        // The property is passed as a non-const pointer, so the const is cast away here.
        stage.setProperty(pipeline::keys::expressionInfo, const_cast<ExtrapolationInfo*>(property));
    }
    stage.start();
}

// Puts a state at the locations with the zone through the stage; answers the
// zone that comes out.
template <typename Stage>
dbm::fed_t through(Stage& stage, Collector& sink, System* system, const std::vector<Location*>& at,
                   const dbm::fed_t& zone) {
    // The state's zone is overwritten, so any zone can be tried at any locations; the pair carries
    // no edges.
    SymbolicState* state = stateAt(system, at);
    state->zone = zone;
    TransitionPair pair(state, ConstEdgeArray::empty);
    // The sink is cleared so that only what this put sends counts.
    sink.items.clear();
    stage.put(&pair);
    // An empty federation stands for no output or for more than one, so an Equal comparison
    // against a non-empty expected zone fails in either case.
    return sink.items.size() == 1 ? sink.items[0].zone : dbm::fed_t();
}

// P: p0 -resetX-> p1 {x <= 5}, p0 -mayResetY-> p2 {y <= 8}, where mayResetY
// writes y only on some runs (y is not among its reset clocks).
// Q: q0, q1 {z <= 3}. Then the hidden clock "#tau".
TEST_F(ExtrapolationTest, ActiveClockReductionFreesWhatNoCurrentLocationReads) {
    for (const char* clock : {"t(0)", "x", "y", "z"}) addClock(clock);
    // The tau clock takes index 4, so the zones below have dimension 5.
    const int32_t tau = addTauClock();
    SystemBuilder builder(5);
    ProcessBuilder& p = builder.process("P");
    Location* p0 = p.location("p0");
    Location* p1 = p.location("p1");
    Location* p2 = p.location("p2");
    p1->setInvariant(clockExpr(x, 0, 5, false), "x <= 5");
    p2->setInvariant(clockExpr(y, 0, 8, false), "y <= 8");
    resetOnEveryRun(p.edge(0, 1), x);
    p.edge(0, 2)->setUpdate(fixture::effect([](PublicState* state) {
                                state->resetClock(y, 0);
                                return 0;
                            }),
                            "if (c) y := 0");
    ProcessBuilder& q = builder.process("Q");
    Location* q0 = q.location("q0");
    Location* q1 = q.location("q1");
    q1->setInvariant(clockExpr(z, 0, 3, false), "z <= 3");
    base::Ref<System> system = builder.build();

    // readsZ is a property that reads z through the constraint z <= 1; none reads no clock.
    ExtrapolationInfo readsZ;
    clockExpr(z, 0, 1, false)->accept(&readsZ);
    const ExtrapolationInfo none;
    struct Case {
        std::string name;
        std::vector<Location*> at;
        const ExtrapolationInfo* property;
        Clocks freed;
    };
    // In each row, freed lists the clocks expected to lose all their constraints; in the first row
    // x is reset on the way to p1 before p1 reads it, and nothing at q0 reads z.
    const std::vector<Case> cases = {
        {"x reset before it is read, z unread", {p0, q0}, &none, {x, z}},
        {"another process reads z", {p0, q1}, &none, {x}},
        {"the target reads x, nothing reads y", {p1, q0}, &none, {y, z}},
        {"the property reads z", {p0, q0}, &readsZ, {x}},
    };
    // Every clock is pinned to exactly 1, so a clock that is wrongly freed or wrongly kept changes
    // the zone and the relation is no longer Equal.
    const dbm::fed_t zone = allWithin(5, 1, 1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ActiveClockReductionFilter reduction;
        Collector sink;
        startStage(reduction, sink, system.get(), row.property);
        dbm::fed_t expected = zone;
        // The expected zone is the input with the freed clocks left unconstrained; tau is never in
        // a row, so it keeps its value of 1.
        for (const int32_t clock : row.freed) expected.freeClock(clock);
        EXPECT_EQ(through(reduction, sink, system.get(), row.at, zone).relation(expected),
                  dbm::Equal)
            << "#tau (" << tau << ") and the clocks read stay";
    }
}

// A -toB-> B -> C {x <= 5} -> A: C's constant for x spreads back to B, and
// on to A unless toB resets x. A state in A with x in [7, 8] keeps x > 5 when
// 5 reaches A, and only x >= 0 otherwise.
TEST_F(ExtrapolationTest, LocalConstantsSpreadBackwardsUntilAReset) {
    addClock("t(0)");
    addClock("x");
    for (const bool reset : {false, true}) {
        SystemBuilder builder(3);
        ProcessBuilder& p = builder.process("P");
        Location* a = p.location("A");
        p.location("B");
        p.location("C")->setInvariant(clockExpr(x, 0, 5, false), "x <= 5");
        Edge* toB = p.edge(0, 1);
        if (reset) resetOnEveryRun(toB, x);
        p.edge(1, 2);
        p.edge(2, 0);
        base::Ref<System> system = builder.build();

        // With the reset, A gets no constant for x and [7, 8] widens to x >= 0; without it A gets
        // 5, and the result is 0 - x < -5, that is x > 5.
        const dbm::fed_t expected = reset ? xWithin(0, dbm::infinityValue)
                                          : fixture::zoneOf(2, {{0, x, dbm::lessThan(-5)}});
        LocalExtrapolationFilter local;
        LULocalExtrapolationFilter lowerUpper;
        Collector localSink, lowerUpperSink;
        startStage(local, localSink, system.get());
        startStage(lowerUpper, lowerUpperSink, system.get());
        // Both local filters must give the same zone for the same model.
        EXPECT_EQ(through(local, localSink, system.get(), {a}, xWithin(7, 8)).relation(expected),
                  dbm::Equal)
            << "reset " << reset;
        EXPECT_EQ(through(lowerUpper, lowerUpperSink, system.get(), {a}, xWithin(7, 8))
                      .relation(expected),
                  dbm::Equal)
            << "reset " << reset;
    }
}

// L0 {x <= 7} -[x >= 3, x := 0]-> L1: L0's triple for x is {3, 7}, or {7, 7}
// without lower/upper extrapolation; "#tau" keeps its own {none, infinity}.
TEST_F(ExtrapolationTest, LowerUpperConstantsMergeOnRequestExceptForTau) {
    addClock("t(0)");
    addClock("x");
    // The tau clock is clock 2 here, so the zone has dimension 3.
    const int32_t tau = addTauClock();
    SystemBuilder builder(2);
    ProcessBuilder& p = builder.process("P");
    Location* l0 = p.location("L0");
    l0->setInvariant(clockExpr(x, 0, 7, false), "x <= 7");
    p.location("L1");
    Edge* leave = p.edge(0, 1);
    leave->setGuard(constant(1), clockExpr(0, x, -3, false), "x >= 3");
    resetOnEveryRun(leave, x);
    base::Ref<System> system = builder.build();
    ExtrapolationInfo property;
    // The property sets tau's upper constant to infinity; the test expects tau to keep its own
    // triple and not take on x's constants.
    property.setMaxUpper(tau, dbm::infinityValue);

    // x in [4, 5], #tau in [0, 5].
    const dbm::fed_t zone = fixture::zoneOf(
        3, {{x, 0, dbm::lessEqual(5)}, {0, x, dbm::lessEqual(-4)}, {2, 0, dbm::lessEqual(5)}});
    for (const bool lowerUpper : {true, false}) {
        SCOPED_TRACE(lowerUpper ? "lower/upper" : "one constant");
        LULocalExtrapolationFilter filter;
        // The flag is passed by address; lowerUpper lives for the whole iteration, so the pointer
        // stays valid while the filter runs.
        filter.setProperty(pipeline::keys::extrapolateLU, const_cast<bool*>(&lowerUpper));
        Collector sink;
        startStage(filter, sink, system.get(), &property);
        // x lies in [4, 5]: with the lower constant 3 the upper bound 5 is dropped, while with the
        // single constant 7 both bounds stay.
        const dbm::fed_t out = through(filter, sink, system.get(), {l0}, zone);
        // x <= 5 lies beyond the lower-bound constant 3, not beyond 7.
        EXPECT_EQ(out.satisfies(0, x, dbm::lessEqual(-6)), lowerUpper);
        EXPECT_FALSE(out.satisfies(x, 0, dbm::lessThan(4))) << "x >= 4 stays";
        EXPECT_TRUE(out.satisfies(0, tau, dbm::lessEqual(-100))) << "#tau unbounded";
    }
}

// A federation of three zones, disjoint in x, leaves the filter as three
// states; constants of 10 leave the zones as they are.
TEST_F(ExtrapolationTest, FurtherZonesLeaveAsNewStatesFirstThenTheIncomingOne) {
    addClock("t(0)");
    addClock("x");
    SystemBuilder builder(1);
    ProcessBuilder& p = builder.process("P");
    Location* p0 = p.location("p0");
    p0->setInvariant(clockExpr(x, 0, 10, false), "x <= 10");
    base::Ref<System> system = builder.build();

    // Three zones with gaps between them, so the union cannot merge into a single zone.
    dbm::fed_t zone = xWithin(0, 1);
    zone.unionWith(xWithin(3, 4));
    zone.unionWith(xWithin(6, 7));
    dbm::fed_t pieces = zone;
    // Constant 0 for clock 0 and 10 for x; 10 is at or above every bound in the zones, so
    // splitting gives the three zones unchanged, and these become the expected pieces.
    const int32_t constants[] = {0, 10};
    pieces.splitExtrapolate(nullptr, nullptr, constants);
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<dbm::fed_t> expected;
    for (const dbm::dbm_t& piece : pieces) {
        expected.emplace_back(2);
        expected.back().assignZone(piece);
    }

    ExtrapolationFilter filter;
    Collector sink;
    // The sink answers false, and put is still expected to return true.
    sink.answer = false;
    startStage(filter, sink, system.get());
    SymbolicState* state = stateAt(system.get(), {p0});
    state->zone = zone;
    // Every state that leaves the filter must carry the incoming trace index 6.
    state->traceIndex = 6;
    TransitionPair pair(state, ConstEdgeArray::empty);
    EXPECT_TRUE(filter.put(&pair)) << "whatever the sink answers";
    ASSERT_EQ(sink.items.size(), 3u);
    // Pieces 1 and 2 come out first in new states; piece 0 comes out last in the incoming state
    // itself, as the checks on the state pointers below show.
    const size_t order[] = {1, 2, 0};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(sink.items[k].zone.size(), 1u);
        EXPECT_EQ(sink.items[k].zone.relation(expected[order[k]]), dbm::Equal) << k;
        EXPECT_EQ(sink.items[k].traceIndex, 6);
    }
    EXPECT_NE(sink.items[0].state, state);
    EXPECT_NE(sink.items[1].state, state);
    EXPECT_EQ(sink.items[2].state, state);
}

// Records each state's zone before the stage under test and, once the
// pipeline below has run, counts the states whose zone the zones after it do
// not include.
struct Containment {
    // Before runs ahead of the stage: it clears check.after to an empty federation of the zone's
    // dimension, forwards the pair, and after the pipeline below returns, counts a violation when
    // the original zone is not inside the union that After gathered.
    class Before : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
    public:
        explicit Before(Containment& check) : check(check) {}
        bool put(TransitionPair* pair) override {
            // The zone is copied first because a stage may rewrite the incoming state's zone in
            // place, as the federation test shows the incoming state being reused.
            const dbm::fed_t original = pair->first->zone;
            check.after = dbm::fed_t(original.getDimension());
            const bool answer = sink->put(pair);
            if (!original.isIncludedIn(check.after)) ++check.violations;
            return answer;
        }

    private:
        Containment& check;
    };
    class After : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
    public:
        explicit After(Containment& check) : check(check) {}
        bool put(TransitionPair* pair) override {
            // After may receive several states for one input, so their zones are unioned.
            check.after.unionWith(pair->first->zone);
            return sink->put(pair);
        }

    private:
        Containment& check;
    };

    dbm::fed_t after;
    int32_t violations = 0;
};

// P: A {y <= 5} -[y >= 2, y := 0]-> A, A -[x >= 10]-> B -> B,
// A -[x - y <= 3]-> C. x is never reset: without extrapolation the zones of
// A grow without end.
TEST_F(ExtrapolationTest, AnUnboundedClockExploresToTheEndUnderEachExtrapolation) {
    addClock("t(0)");
    addClock("x");
    addClock("y");
    SystemBuilder builder(3);
    ProcessBuilder& p = builder.process("P");
    p.location("A")->setInvariant(clockExpr(y, 0, 5, false), "y <= 5");
    p.location("B");
    p.location("C");
    Edge* loop = p.edge(0, 0);
    loop->setGuard(constant(1), clockExpr(0, y, -2, false), "y >= 2");
    resetOnEveryRun(loop, y);
    p.edge(0, 1)->setGuard(constant(1), clockExpr(0, x, -10, false), "x >= 10");
    p.edge(1, 1);
    p.edge(0, 2)->setGuard(constant(1), clockExpr(x, y, 3, false), "x - y <= 3");
    base::Ref<System> system = builder.build();

    // Without any extrapolation stage, exploration reaches the limit of 200 stored states and run
    // answers false.
    EXPECT_FALSE(fixture::Exploration(system.get()).run(200)) << "no extrapolation";

    using Stage = pipeline::Filter<TransitionPair, TransitionPair>;
    struct Choice {
        std::string name;
        Stage* (*make)();
        bool lowerUpper;
    };
    // The last two choices run the same filter, first with the lower/upper flag set and then with
    // it cleared.
    const std::vector<Choice> choices = {
        {"difference", [] { return static_cast<Stage*>(new ExtrapolationFilter()); }, true},
        {"local", [] { return static_cast<Stage*>(new LocalExtrapolationFilter()); }, true},
        {"lower/upper", [] { return static_cast<Stage*>(new LULocalExtrapolationFilter()); }, true},
        {"lower/upper as one constant",
         [] { return static_cast<Stage*>(new LULocalExtrapolationFilter()); }, false},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        Containment check;
        fixture::Exploration exploration(
            system.get(),
            {new Containment::Before(check), choice.make(), new Containment::After(check)});
        // The flag and the property are locals that the components receive by address, so they
        // must live until run returns.
        bool lowerUpper = choice.lowerUpper;
        ExtrapolationInfo property;
        exploration.components().setProperty(pipeline::keys::extrapolateLU, &lowerUpper);
        exploration.components().setProperty(pipeline::keys::expressionInfo, &property);
        ASSERT_TRUE(exploration.run(200));
        EXPECT_EQ(check.violations, 0) << "an extrapolated zone lost valuations";
        std::set<uint32_t> reached;
        // The stored list can hold null entries, which are skipped.
        for (SymbolicState* state : exploration.storedList().stored) {
            if (state != nullptr) reached.insert(state->getLocationIds()[0]);
        }
        // Locations 0, 1 and 2 are A, B and C: each one is reached under every extrapolation.
        EXPECT_EQ(reached, (std::set<uint32_t>{0, 1, 2}));
    }
}

}  // namespace
