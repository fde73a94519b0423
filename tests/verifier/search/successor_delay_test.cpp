/*
 * Tests one symbolic step of the search. It checks which transition pairs survive the successor
 * filter, with which zones and mustStore flags, and how the delay filter lets time pass before it
 * applies invariants. OneStep takes a whole state and collects the pairs that survive, with their
 * zones. The other tests feed SuccessorFilter or DelayFilter a TransitionPair directly and read
 * the collector. Zones are compared for equality with xWithin, over the reference clock t(0) and
 * x.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "dbm/bound.h"
#include "dbm/fed.h"
#include "exploration_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/successor_filter.h"

namespace {

using fixture::clockExpr;
using fixture::Collector;
using fixture::constant;
using fixture::effect;
using fixture::ProcessBuilder;
using fixture::stateAt;
using fixture::SystemBuilder;
using Transitions = std::vector<std::vector<Edge*>>;

using OneStepTest = fixture::ExplorationTest;

// Index 1, because t(0) is added first as clock 0 and x second.
constexpr int32_t x = 1;

// Valuations of the clocks t(0) and x with x in [low, high] (no upper bound
// when high is INT_MAX).
dbm::fed_t xWithin(int32_t low, int32_t high) {
    // t(0) - x <= -low means x >= low; xWithin(2, 4) gives x >= 2 and x - t(0) <= 4.
    std::vector<dbm::clock_constraint_t> bounds = {{0, x, dbm::lessEqual(-low)}};
    if (high != INT_MAX) bounds.push_back({x, 0, dbm::lessEqual(high)});
    return fixture::zoneOf(2, bounds);
}

void expectZone(const dbm::fed_t& zone, const dbm::fed_t& expected) {
    // Requires Equal, so a zone that only includes or is included in the expected one fails.
    EXPECT_EQ(zone.relation(expected), dbm::Equal);
}

TEST_F(OneStepTest, DropsEmptyGuardsAndInvariantsAndKeepsTheOrder) {
    addClock("t(0)");
    addClock("x");
    const int32_t c = addChannel(false, false, "c", 0);
    // The true second argument makes b a broadcast channel, as the transition filter tests use it.
    const int32_t b = addChannel(false, true, "b", 0);

    // Five locations in all: a0 to a3 of A and b0 of B.
    SystemBuilder builder(5);
    ProcessBuilder& a = builder.process("A");
    a.location("a0")->setInvariant(clockExpr(x, 0, 5, false), "x <= 5");
    a.location("a1")->setInvariant(clockExpr(x, 0, 3, false), "x <= 3");
    // x < 0 is strict, so no valuation with x >= 0 meets it, and the edge into a2 is dropped.
    a.location("a2")->setInvariant(clockExpr(x, 0, 0, true), "x < 0");
    Location* a3 = a.location("a3", true);
    Edge* tau = a.edge(0, 1);
    a.edge(0, 2);  // into a2, whose invariant no valuation meets
    Edge* send = a.edge(0, 3);
    // t(0) - x <= -2, i.e. x >= 2.
    send->setGuard(constant(1), clockExpr(0, x, -2, false), "x >= 2");
    fixture::synchronise(send, c);
    send->setUpdate(effect([](PublicState* state) {
                        // Resetting x is why the {send, late} pair ends with x in [0, 0].
                        state->resetClock(x, 0);
                        return 0;
                    }),
                    "x := 0");
    Edge* shout = a.edge(0, 1);
    fixture::synchronise(shout, b);
    Edge* leave = a.edge(3, 0);
    ProcessBuilder& q = builder.process("B");
    q.location("b0");
    Edge* early = q.edge(0, 0);
    // Together with send's x >= 2 this leaves no valuation, so {send, early} is dropped.
    early->setGuard(constant(1), clockExpr(x, 0, 1, false), "x <= 1");
    fixture::synchronise(early, -c);
    Edge* late = q.edge(0, 0);
    fixture::synchronise(late, -c);
    Edge* listen = q.edge(0, 0);
    fixture::synchronise(listen, -b);
    Edge* idle = q.edge(0, 0);
    base::Ref<System> system = builder.build();

    fixture::OneStep step(system.get());
    SymbolicState* state = system->getInitialState();
    // Delay, then a0's invariant x <= 5, gives the source zone x in [0, 5].
    state->delay();
    ASSERT_TRUE(state->applyInvariants());
    step.put(state);
    // Left out: {bad} (its target invariant is empty) and {send, early} (x
    // >= 2 and x <= 1 together are empty).
    EXPECT_EQ(step.sink.transitions(), (Transitions{{tau}, {idle}, {send, late}, {shout, listen}}));
    // Traced from x in [0, 5]: tau enters a1 with x <= 3 giving [0, 3]; idle stays in a0 giving
    // [0, 5]; send's guard narrows to [2, 5], then the reset gives [0, 0]; shout enters a1 giving
    // [0, 3].
    const std::vector<dbm::fed_t> zones = {xWithin(0, 3), xWithin(0, 5), xWithin(0, 0),
                                           xWithin(0, 3)};
    for (size_t k = 0; k < zones.size(); ++k) expectZone(step.sink.items[k].zone, zones[k]);
    // Only the last surviving pair reuses the source state object; every earlier one gets its own
    // state.
    EXPECT_EQ(step.sink.items.back().state, state) << "the last transition takes the state";
    for (size_t k = 0; k + 1 < zones.size(); ++k) EXPECT_NE(step.sink.items[k].state, state);

    // Committed: only A moves.
    step.sink.items.clear();
    // a3 is committed, so B's idle edge is not offered and only A's leave edge remains.
    step.put(stateAt(system.get(), {a3}));
    EXPECT_EQ(step.sink.transitions(), Transitions{{leave}});
    // leave enters a0, whose invariant x <= 5 bounds the zone.
    expectZone(step.sink.items[0].zone, xWithin(0, 5));
}

// a0 -e1-> a1 (committed) -e2-> a0 closes a cycle, a0 -e3-> a2, and
// a0 -e5-> a3 (committed) -e6-> a3: a0 and a3 are loop entries.
TEST_F(OneStepTest, MustStoreFollowsTheReductionLevel) {
    addClock("t(0)");
    SystemBuilder builder(4);
    ProcessBuilder& a = builder.process("A");
    a.location("a0");
    a.location("a1", true);
    a.location("a2");
    a.location("a3", true);
    Edge* toCommitted = a.edge(0, 1);
    a.edge(1, 0);
    Edge* toPlain = a.edge(0, 2);
    Edge* toCommittedEntry = a.edge(0, 3);
    a.edge(3, 3);
    base::Ref<System> system = builder.build();

    struct Case {
        Edge* edge;  // null: the empty edge array
        int32_t mustStore[3];
    };
    const std::vector<Case> cases = {
        {toCommitted, {1, 0, 0}},
        {toPlain, {1, 1, 0}},
        {toCommittedEntry, {1, 1, 1}},
        {nullptr, {1, 1, 1}},
    };
    for (int32_t level = 0; level < 3; ++level) {
        SuccessorFilter filter;
        // The reduction level is passed by pointer; the filter is rebuilt for each level.
        filter.setProperty(pipeline::keys::spaceOpt, &level);
        Collector sink;
        filter.connect(&sink);
        for (const Case& row : cases) {
            // Null-terminated; for the null row the array is empty.
            Edge* edges[] = {row.edge, nullptr};
            SymbolicState* state = system->getInitialState();
            // Starts from the opposite flag, so a match proves the filter wrote mustStore rather
            // than leaving it.
            state->mustStore = 1 - row.mustStore[level];
            TransitionPair pair(state, ConstEdgeArray(edges));
            EXPECT_TRUE(filter.put(&pair));
            EXPECT_EQ(sink.items.back().mustStore, row.mustStore[level])
                << "level " << level << ", edge " << (row.edge ? row.edge->number : -1);
        }
    }
}

TEST_F(OneStepTest, AGuardEmptyAfterThePreviousOneDropsThePair) {
    addClock("t(0)");
    addClock("x");
    SystemBuilder builder(2);
    ProcessBuilder& p = builder.process("P");
    p.location("p0");
    Edge* atLeastTwo = p.edge(0, 0);
    atLeastTwo->setGuard(constant(1), clockExpr(0, x, -2, false), "x >= 2");
    ProcessBuilder& q = builder.process("Q");
    q.location("q0");
    Edge* atMostOne = q.edge(0, 0);
    atMostOne->setGuard(constant(1), clockExpr(x, 0, 1, false), "x <= 1");
    base::Ref<System> system = builder.build();

    SuccessorFilter filter;
    Collector sink;
    filter.connect(&sink);
    SymbolicState* state = system->getInitialState();
    state->delay();
    // The guards are applied in turn: after x >= 2 the zone is [2, ∞), and x <= 1 then empties it.
    Edge* edges[] = {atLeastTwo, atMostOne, nullptr};
    TransitionPair pair(state, ConstEdgeArray(edges));
    // An emptied zone makes put return false and emit nothing.
    EXPECT_FALSE(filter.put(&pair));
    EXPECT_TRUE(sink.items.empty());
    // Getting the same object back shows the dropped state was released to the pool.
    SymbolicState* next = SymbolicState::create(system.get());
    EXPECT_EQ(next, state) << "the state went back to the pool";
    next->release();
}

// Time passes unless a location is urgent or committed or an urgent
// synchronisation is enabled; the invariants apply either way.
TEST_F(OneStepTest, DelayUnlessUrgentThenInvariants) {
    addClock("t(0)");
    addClock("x");
    const int32_t u = addChannel(true, false, "u", 0);
    // Seven locations: five of A and two of B.
    SystemBuilder builder(7);
    ProcessBuilder& a = builder.process("A");
    Location* plain = a.location("plain");
    plain->setInvariant(clockExpr(x, 0, 4, false), "x <= 4");
    Location* urgent = a.location("urgent", false, true);
    Location* urgentTooLate = a.location("urgentTooLate", false, true);
    urgentTooLate->setInvariant(clockExpr(x, 0, 1, false), "x <= 1");
    Location* committed = a.location("committed", true);
    Location* sender = a.location("sender");
    // Location 4 is sender; its edge sends on the urgent channel u.
    fixture::synchronise(a.edge(4, 4), u);
    ProcessBuilder& b = builder.process("B");
    Location* deaf = b.location("deaf");
    Location* listening = b.location("listening");
    // Only listening receives on u, so urgency depends on where B is.
    fixture::synchronise(b.edge(1, 1), -u);
    base::Ref<System> system = builder.build();

    struct Case {
        std::string name;
        std::vector<Location*> at;
        bool kept;
        dbm::fed_t zone;
    };
    const std::vector<Case> cases = {
        {"plain, within its invariant", {plain, deaf}, true, xWithin(2, 4)},
        {"urgent", {urgent, deaf}, true, xWithin(2, 2)},
        {"urgent, invariant violated", {urgentTooLate, deaf}, false, {}},
        {"committed", {committed, deaf}, true, xWithin(2, 2)},
        {"urgent synchronisation enabled", {sender, listening}, true, xWithin(2, 2)},
        {"no urgent synchronisation", {sender, deaf}, true, xWithin(2, INT_MAX)},
    };
    DelayFilter filter;
    Collector sink;
    filter.connect(&sink);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SymbolicState* state = stateAt(system.get(), row.at);
        // Every row starts at x = 2 exactly. Delay lifts the upper bound unless something forbids
        // it: plain gives [2, ∞) cut to [2, 4], while urgentTooLate keeps x = 2, which breaks x <=
        // 1, and the pair is dropped.
        state->zone = xWithin(2, 2);
        // An empty edge array: only delay and invariants act on the state.
        TransitionPair pair(state, ConstEdgeArray::empty);
        sink.items.clear();
        EXPECT_EQ(filter.put(&pair), row.kept);
        ASSERT_EQ(sink.items.size(), row.kept ? 1u : 0u);
        if (row.kept) expectZone(sink.items[0].zone, row.zone);
    }
}

}  // namespace
