/*
 * Tests the transition filter, which turns one symbolic state into transition pairs. Each enabled
 * internal edge comes out alone. Then, channel by channel, each sender is paired with receivers in
 * other processes: one receiver per pair on a binary channel, one per listening process on a
 * broadcast channel. A closing pair with no edges ends the run, and its answer is what put
 * returns. Enumeration sets the system, connects a collector and starts the filter, in that order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/fatal_exception.h"
#include "exploration_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/transition_filter.h"

namespace {

using fixture::Collector;
using fixture::constant;
using fixture::ProcessBuilder;
using fixture::stateAt;
using fixture::SystemBuilder;
using Transitions = std::vector<std::vector<Edge*>>;

using TransitionFilterTest = fixture::ExplorationTest;

// A positive sync value sends on that channel number; a negative one receives.
Edge* syncEdge(ProcessBuilder& process, int32_t source, int32_t target, int32_t sync) {
    Edge* edge = process.edge(source, target);
    fixture::synchronise(edge, sync);
    return edge;
}

// A transition filter over the system, into a collector of lent pairs.
struct Enumeration {
    // Assumes the filter must have its system before start.
    explicit Enumeration(System* system) : sink(true) {
        filter.setProperty(pipeline::keys::system, system);
        filter.connect(&sink);
        filter.start();
    }
    TransitionFilter filter;
    Collector sink;
};

TEST_F(TransitionFilterTest, InternalThenPerChannelThenTheClosingPair) {
    addClock("t(0)");
    const int32_t c1 = addChannel(false, false, "c1", 0);
    const int32_t c2 = addChannel(false, true, "c2", 0);
    const int32_t c3 = addChannel(true, false, "c3", 0);  // urgent: no different here
    const int32_t c4 = addChannel(false, true, "c4", 0);
    const int32_t c5 = addChannel(false, false, "c5", 0);

    // Four locations: a0 and a1 of A, b0 of B and c0 of C.
    SystemBuilder builder(4);
    ProcessBuilder& a = builder.process("A");
    a.location("a0");
    a.location("a1");
    Edge* aT = a.edge(0, 1);
    Edge* aS1 = syncEdge(a, 0, 0, c1);
    Edge* aB = syncEdge(a, 0, 1, c2);
    Edge* aT2 = a.edge(0, 0);
    Edge* aR3 = syncEdge(a, 0, 0, -c3);
    syncEdge(a, 0, 0, c5);  // nobody receives
    a.edge(1, 0);           // not from the current location
    ProcessBuilder& b = builder.process("B");
    b.location("b0");
    Edge* bR1a = syncEdge(b, 0, 0, -c1);
    Edge* bR1b = syncEdge(b, 0, 0, -c1);
    Edge* bRb1 = syncEdge(b, 0, 0, -c2);
    Edge* bRb2 = syncEdge(b, 0, 0, -c2);
    Edge* bT = b.edge(0, 0);
    Edge* bS1 = syncEdge(b, 0, 0, c1);  // its own receivers do not count
    ProcessBuilder& c = builder.process("C");
    c.location("c0");
    Edge* cR1 = syncEdge(c, 0, 0, -c1);
    Edge* cRb1 = syncEdge(c, 0, 0, -c2);
    Edge* cRb2 = syncEdge(c, 0, 0, -c2);
    Edge* cRb3 = syncEdge(c, 0, 0, -c2);
    Edge* cS3 = syncEdge(c, 0, 0, c3);
    // A data guard of 0 never holds, so this edge is never enabled.
    c.edge(0, 0)->setGuard(constant(0), constant(1), "false");
    Edge* cB4 = syncEdge(c, 0, 0, c4);
    base::Ref<System> system = builder.build();

    Enumeration run(system.get());
    run.sink.answer = false;
    SymbolicState* state = system->getInitialState();
    // Every put into the sink returns false, yet all pairs are still delivered.
    EXPECT_FALSE(run.filter.put(state)) << "the closing pair's answer";
    // c1 is binary: aS1 pairs with each of bR1a, bR1b and cR1, and bS1 only with cR1. Broadcast c2
    // takes one receiver from B (2 choices) and one from C (3), giving 6 combinations with B's
    // choice changing fastest. c4 has no receiver, so cB4 goes alone, while c5 yields nothing.
    EXPECT_EQ(run.sink.transitions(), (Transitions{{aT},
                                                   {aT2},
                                                   {bT},
                                                   {aS1, bR1a},
                                                   {aS1, bR1b},
                                                   {aS1, cR1},
                                                   {bS1, cR1},
                                                   {aB, bRb1, cRb1},
                                                   {aB, bRb2, cRb1},
                                                   {aB, bRb1, cRb2},
                                                   {aB, bRb2, cRb2},
                                                   {aB, bRb1, cRb3},
                                                   {aB, bRb2, cRb3},
                                                   {cS3, aR3},
                                                   {cB4},
                                                   {}}));
    // All pairs carry the same state object, lent rather than copied.
    for (const fixture::Emitted& item : run.sink.items) EXPECT_EQ(item.state, state);
}

TEST_F(TransitionFilterTest, AStateWithoutEnabledEdgesGivesTheClosingPairAlone) {
    addClock("t(0)");
    SystemBuilder builder(1);
    ProcessBuilder& only = builder.process("P");
    only.location("p0");
    only.edge(0, 0)->setGuard(constant(0), constant(1), "false");
    base::Ref<System> system = builder.build();

    Enumeration run(system.get());
    // With the only edge disabled, the collector's default answer on the closing pair is what put
    // returns.
    EXPECT_TRUE(run.filter.put(system->getInitialState()));
    EXPECT_EQ(run.sink.transitions(), Transitions{{}});
}

TEST_F(TransitionFilterTest, ACommittedStateKeepsTransitionsWithACommittedProcess) {
    addClock("t(0)");
    const int32_t c1 = addChannel(false, false, "c1", 0);
    const int32_t c2 = addChannel(false, false, "c2", 0);
    const int32_t c3 = addChannel(false, true, "c3", 0);
    const int32_t c4 = addChannel(false, true, "c4", 0);

    SystemBuilder builder(4);
    ProcessBuilder& p0 = builder.process("P0");
    // k0 is committed, so while P0 is there every surviving transition involves P0.
    p0.location("k0", true);
    Location* free0 = p0.location("k1");
    Edge* t0 = p0.edge(0, 0);
    Edge* s0 = syncEdge(p0, 0, 0, c1);
    Edge* rb0 = syncEdge(p0, 0, 0, -c3);
    ProcessBuilder& p1 = builder.process("P1");
    p1.location("l0");
    Edge* t1 = p1.edge(0, 0);
    Edge* r1 = syncEdge(p1, 0, 0, -c1);
    Edge* s2 = syncEdge(p1, 0, 0, c2);
    Edge* b1 = syncEdge(p1, 0, 0, c3);
    Edge* b4 = syncEdge(p1, 0, 0, c4);
    ProcessBuilder& p2 = builder.process("P2");
    p2.location("m0");
    Edge* r2 = syncEdge(p2, 0, 0, -c2);
    Edge* rb2 = syncEdge(p2, 0, 0, -c3);
    Edge* rb4 = syncEdge(p2, 0, 0, -c4);
    base::Ref<System> system = builder.build();

    Enumeration run(system.get());
    run.filter.put(system->getInitialState());
    // {b1, rb0, rb2} survives because P0 receives the broadcast; t1, {s2, r2} and {b4, rb4} do not
    // involve P0 and are dropped.
    EXPECT_EQ(run.sink.transitions(), (Transitions{{t0}, {s0, r1}, {b1, rb0, rb2}, {}}));

    // The same edges from an uncommitted state: nothing is left out.
    run.sink.items.clear();
    // k1 has no outgoing edges, so P0 takes part in nothing.
    run.filter.put(stateAt(system.get(), {free0}));
    EXPECT_EQ(run.sink.transitions(), (Transitions{{t1}, {s2, r2}, {b1, rb2}, {b4, rb4}, {}}));
}

// Errors while enumerating give the state back to its pool; the pairs put
// before stay delivered.
struct ErrorCase {
    std::string name;
    // Builds the system; its initial state runs into the error.
    std::function<void(SystemBuilder&)> build;
    // The total number of locations, passed to SystemBuilder.
    uint32_t locations;
    std::function<bool(const std::exception&)> expected;
    std::string message;
};

template <typename Exception>
bool is(const std::exception& thrown) {
    // A dynamic_cast check, so subclasses of Exception also match.
    return dynamic_cast<const Exception*>(&thrown) != nullptr;
}

TEST_F(TransitionFilterTest, ErrorsReleaseTheState) {
    const std::vector<ErrorCase> cases = {
        {"a guard that cannot be evaluated",
         [](SystemBuilder& builder) {
             ProcessBuilder& p = builder.process("P");
             p.location("p0");
             // A plain edge ahead of the failing one, so pairs may be delivered before the error.
             p.edge(0, 0);
             // Evaluating this data guard throws.
             p.edge(0, 0)->setGuard(fixture::effect([](PublicState*) -> int32_t {
                                        throw CannotEvaluateExpression("Division by zero", 1, 2);
                                    }),
                                    constant(1), "1 / 0");
         },
         1, is<CannotEvaluateExpression>, "Division by zero"},
        {"a synchronisation beyond the channel table",
         [](SystemBuilder& builder) {
             ProcessBuilder& p = builder.process("P");
             p.location("p0");
             p.edge(0, 0);
             // b is channel 1, so receiving on channel 2 goes past the table.
             p.edge(0, 0)->setSync(constant(-2), {}, "c[1]?");
         },
         1, is<Bug>, "Synchronisation value outside the channel table"},
        {"a synchronisation the edge's values do not list",
         [](SystemBuilder& builder) {
             ProcessBuilder& p = builder.process("P");
             p.location("p0");
             p.edge(0, 0);
             // The edge lists no synchronisation values, so the value 1 is not among them.
             p.edge(0, 0)->setSync(constant(1), {}, "c[i]!");
         },
         1, is<Bug>, "Synchronisation value outside the edge's synchronisation values"},
        {"more broadcast receivers of one process than reserved",
         [](SystemBuilder& builder) {
             ProcessBuilder& sender = builder.process("S");
             sender.location("s0");
             syncEdge(sender, 0, 0, 1);
             // Q and R may each receive once elsewhere: two receivers fit in
             // the channel's region, but only one in a process's row.
             for (const char* name : {"Q", "R"}) {
                 ProcessBuilder& other = builder.process(name);
                 other.location("idle");
                 other.location("ready");
                 syncEdge(other, 1, 1, -1);
             }
             ProcessBuilder& wrong = builder.process("W");
             wrong.location("w0");
             wrong.edge(0, 0)->setSync(constant(-1), {}, "b[i]?");
             // Two receiving edges of W on b, each with an empty value list.
             wrong.edge(0, 0)->setSync(constant(-1), {}, "b[j]?");
         },
         6, is<Bug>, "Synchronisation value outside the edge's synchronisation values"},
        {"2^32 broadcast combinations",
         [](SystemBuilder& builder) {
             ProcessBuilder& sender = builder.process("S");
             sender.location("s0");
             syncEdge(sender, 0, 0, 1);
             // Each of the 32 receivers has two receiving edges on b, so choosing one per receiver
             // gives 2^32 combinations; 33 locations count S and the 32 receivers.
             for (int k = 0; k < 32; ++k) {
                 ProcessBuilder& receiver = builder.process("R" + std::to_string(k));
                 receiver.location("r0");
                 syncEdge(receiver, 0, 0, -1);
                 syncEdge(receiver, 0, 0, -1);
             }
         },
         33, is<base::FatalException>, "$Combinatorial_explosion_caused_overflow"},
    };
    for (const ErrorCase& error : cases) {
        SCOPED_TRACE(error.name);
        // Each case adds its clock and channel again, so resetting the tables keeps b as channel
        // 1.
        fixture::resetModelTables();
        addClock("t(0)");
        addChannel(false, true, "b", 0);
        SystemBuilder builder(error.locations);
        error.build(builder);
        base::Ref<System> system = builder.build();

        Enumeration run(system.get());
        SymbolicState* state = system->getInitialState();
        try {
            run.filter.put(state);
            // Reached only if put returns normally.
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& thrown) {
            EXPECT_TRUE(error.expected(thrown));
            EXPECT_EQ(thrown.what(), error.message);
        }
        SymbolicState* next = SymbolicState::create(system.get());
        // Getting the same object back from create shows the filter gave the state back to the
        // pool.
        EXPECT_EQ(next, state) << "the state went back to the pool";
        next->release();
        // The closing pair, the only one with no edges, is never delivered after an error.
        for (const fixture::Emitted& item : run.sink.items) EXPECT_FALSE(item.edges.empty());
    }
}

}  // namespace
