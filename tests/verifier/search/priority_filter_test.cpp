#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "dbm/bound.h"
#include "dbm/fed.h"
#include "exploration_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/priority_filter.h"
#include "verifier/search/transition_filter.h"

namespace {

using fixture::clockExpr;
using fixture::Collector;
using fixture::constant;
using fixture::ProcessBuilder;
using fixture::stateAt;
using fixture::SystemBuilder;
using Transitions = std::vector<std::vector<Edge*>>;

using PriorityFilterTest = fixture::ExplorationTest;

constexpr int32_t x = 1;

// A loop on the process's first location that synchronises.
Edge* syncLoop(ProcessBuilder& process, int32_t sync) {
    return fixture::synchronise(process.edge(0, 0), sync);
}

// Transition filter, priority filter and a collector of owned pairs.
struct PriorityRun {
    explicit PriorityRun(System* system) : system(system) {
        transitions.setProperty(pipeline::keys::system, system);
        priorities.setProperty(pipeline::keys::system, system);
        transitions.connect(&priorities);
        priorities.connect(&sink);
        transitions.start();
        priorities.start();
    }
    // The state at the system's initial locations with the zone.
    Transitions run(const dbm::fed_t& zone) {
        SymbolicState* state = system->getInitialState();
        state->zone = zone;
        sink.items.clear();
        transitions.put(state);
        return sink.transitions();
    }

    System* system;
    TransitionFilter transitions;
    PriorityFilter priorities;
    Collector sink;
};

// P (level 2): internal pTau, sends on c; Q (level 1): internal qTau;
// R (level 0): receives on c. pTau has priority over qTau ({2} over {1}) and
// so has the synchronisation ({2, 0} over {1}); pTau and the synchronisation
// ({2} and {2, 0}) are not comparable.
TEST_F(PriorityFilterTest, OnlyTransitionsNoHigherPriorityPreEmpts) {
    addClock("t(0)");
    const int32_t c = addChannel(false, false, "c", 0);
    SystemBuilder builder(3);
    ProcessBuilder& p = builder.process("P");
    p.location("p0");
    Edge* pTau = p.edge(0, 0);
    Edge* pSend = syncLoop(p, c);
    ProcessBuilder& q = builder.process("Q");
    q.location("q0");
    q.edge(0, 0);
    ProcessBuilder& r = builder.process("R");
    r.location("r0");
    Edge* rReceive = syncLoop(r, -c);
    base::Ref<System> system = builder.build();
    const int32_t levels[] = {2, 1, 0};
    for (int32_t k = 0; k < 3; ++k) system->getProcesses()[k]->priority = levels[k];

    struct Case {
        std::string name;
        int32_t defaultPriority;
        int32_t channelPriority;
        Transitions emitted;
    };
    const std::vector<Case> cases = {
        {"equal channel priorities: process levels decide", 0, 0, {{pTau}, {pSend, rReceive}}},
        {"internal transitions above c", 1, 0, {{pTau}}},
        {"c above internal transitions", 0, 1, {{pSend, rReceive}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        system->defaultPriority = row.defaultPriority;
        channelOf(c).priority = row.channelPriority;
        PriorityRun run(system.get());
        EXPECT_EQ(run.run(dbm::fed_t(1)), row.emitted);
        EXPECT_EQ(run.sink.items[0].zone.getDimension(), 1u);
    }
    EXPECT_EQ(system->pooledStateCount(), system->getStatePool().madeCount())
        << "every state back in the pool";
}

// S sends on a (priority 1) or, when x >= 5, on b (priority 2); R receives
// both. b's transition comes first on the whole zone, a's only where x < 5.
TEST_F(PriorityFilterTest, TimedGroupsOnlyWhereNoEarlierGroupIsEnabled) {
    addClock("t(0)");
    addClock("x");
    const int32_t a = addChannel(false, false, "a", 1);
    const int32_t b = addChannel(false, false, "b", 2);
    SystemBuilder builder(2);
    ProcessBuilder& s = builder.process("S");
    s.location("s0");
    Edge* sendA = syncLoop(s, a);
    Edge* sendB = syncLoop(s, b);
    sendB->setGuard(constant(1), clockExpr(0, x, -5, false), "x >= 5");
    ProcessBuilder& r = builder.process("R");
    r.location("r0");
    Edge* receiveA = syncLoop(r, -a);
    Edge* receiveB = syncLoop(r, -b);
    base::Ref<System> system = builder.build();

    const auto xWithin = [](int32_t low, int32_t high) {
        return fixture::zoneOf(2, {{0, x, dbm::lessEqual(-low)}, {x, 0, dbm::lessEqual(high)}});
    };
    PriorityRun run(system.get());
    EXPECT_EQ(run.run(xWithin(0, 10)), (Transitions{{sendB, receiveB}, {sendA, receiveA}}));
    EXPECT_EQ(run.sink.items[0].zone.relation(xWithin(0, 10)), dbm::Equal);
    EXPECT_EQ(run.sink.items[1].zone.relation(fixture::zoneOf(2, {{x, 0, dbm::lessThan(5)}})),
              dbm::Equal);

    EXPECT_EQ(run.run(xWithin(6, 10)), (Transitions{{sendB, receiveB}})) << "b enabled everywhere";
}

// H (level 2) has six internal edges ({2}), six sends on c to L0 (level 0:
// {2, 0}) and six on d to L1 (level 1: {2, 1}): 18 transitions under a
// relation that is not a strict weak ordering ({2, 1} over {2, 0}, both
// incomparable with {2}).
TEST_F(PriorityFilterTest, ManyTransitionsOfNonTransitiveLevelsSortSafely) {
    addClock("t(0)");
    const int32_t c = addChannel(false, false, "c", 0);
    const int32_t d = addChannel(false, false, "d", 0);
    SystemBuilder builder(3);
    ProcessBuilder& h = builder.process("H");
    h.location("h0");
    for (int32_t k = 0; k < 6; ++k) {
        h.edge(0, 0);
        syncLoop(h, c);
        syncLoop(h, d);
    }
    ProcessBuilder& l0 = builder.process("L0");
    l0.location("l0");
    syncLoop(l0, -c);
    ProcessBuilder& l1 = builder.process("L1");
    l1.location("l1");
    syncLoop(l1, -d);
    base::Ref<System> system = builder.build();
    const int32_t levels[] = {2, 0, 1};
    for (int32_t k = 0; k < 3; ++k) system->getProcesses()[k]->priority = levels[k];

    PriorityRun run(system.get());
    const Transitions emitted = run.run(dbm::fed_t(1));
    // The internal edges come first and pre-empt nothing.
    EXPECT_EQ(emitted.size(), 18u);
    EXPECT_EQ(std::set<std::vector<Edge*>>(emitted.begin(), emitted.end()).size(), 18u);
    EXPECT_EQ(emitted.front().size(), 1u);
    EXPECT_EQ(system->pooledStateCount(), system->getStatePool().madeCount());
}

TEST_F(PriorityFilterTest, StartForgetsTransitionsOfAFailedState) {
    addClock("t(0)");
    SystemBuilder builder(1);
    ProcessBuilder& p = builder.process("P");
    Location* p0 = p.location("p0");
    Edge* tau = p.edge(0, 0);
    base::Ref<System> system = builder.build();

    PriorityFilter filter;
    Collector sink;
    filter.connect(&sink);
    filter.setProperty(pipeline::keys::system, system.get());
    filter.start();
    SymbolicState* failed = stateAt(system.get(), {p0});
    Edge* edges[] = {tau, nullptr};
    TransitionPair lent(failed, ConstEdgeArray(edges));
    filter.put(&lent);
    failed->release();  // the closing pair never came

    filter.start();
    TransitionPair closing(stateAt(system.get(), {p0}), ConstEdgeArray::empty);
    EXPECT_TRUE(filter.put(&closing));
    EXPECT_TRUE(sink.items.empty());
}

}  // namespace
