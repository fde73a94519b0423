/*
 * Tests for symbolic states over the small fixture model: how the pool reuses released states, how
 * clones share a zone, and the delay, invariant and guard steps of a transition. They also cover
 * urgency and commitment, urgent synchronisation, loop entries, discrete equality and hashing, and
 * the relation between two states with and without a cost function. Most tests take states from
 * the system and hold them in a PooledStateGuard. The guard returns each state to the system's
 * pool when the test ends, so later tests start from a known pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/hash.h"
#include "dbm/fed.h"
#include "model_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

namespace {

using fixture::diagonal;
using fixture::SmallModel;

using States = fixture::ModelTablesTest;

// Copies the IntVector element by element into a std::vector, so gtest can compare it with a
// literal and print both sides on failure.
std::vector<int32_t> values(const IntVector& vector) {
    return {vector.data(), vector.data() + vector.size()};
}

// A new state starts with trace index -1, mustStore 0, every integer 0 and a 3-clock zone that
// holds nothing yet.
TEST_F(States, PoolReusesTheLastReleasedStateWithoutReset) {
    SmallModel model;
    System* system = model.system.get();
    SymbolicState* fresh = SymbolicState::create(system);
    EXPECT_EQ(fresh->getTraceIndex(), -1);
    EXPECT_EQ(fresh->mustStore, 0);
    EXPECT_EQ(values(fresh->integers), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(values(fresh->metas), (std::vector<int32_t>{0, 3})) << "hidden metas initialised";
    EXPECT_TRUE(fresh->zone.isEmpty());
    EXPECT_EQ(fresh->zone.getDimension(), 3u);

    SymbolicState* other = SymbolicState::create(system);
    fresh->traceIndex = 5;
    fresh->mustStore = 1;
    fresh->integers[0] = 4;
    // Released in the order fresh, then other, so the pool hands back other first and fresh
    // second.
    fresh->release();
    other->release();
    EXPECT_EQ(system->pooledStateCount(), 2u);
    EXPECT_EQ(SymbolicState::create(system), other);
    SymbolicState* reused = SymbolicState::create(system);
    ASSERT_EQ(reused, fresh);
    // create does not reset a reused state: the trace index, mustStore and integer set before the
    // release are still there, so callers must overwrite every field they rely on.
    EXPECT_EQ(reused->getTraceIndex(), 5);
    EXPECT_EQ(reused->mustStore, 1);
    EXPECT_EQ(reused->integers[0], 4);
    reused->release();
    other->release();
}

// After delay the original's zone is x = y in [0, infinity]; the clone starts on the same zone
// head, and only the state that is constrained gets its own copy.
TEST_F(States, CloneSharesTheZoneUntilOneChangesIt) {
    SmallModel model;
    PooledStateGuard original(model.system->getInitialState());
    original.get()->delay();
    original.get()->traceIndex = 8;
    original.get()->mustStore = 1;
    original.get()->setLocation(0, model.p1);
    original.get()->metas[SmallModel::m] = 9;

    PooledStateGuard copy(original.get()->clone());
    EXPECT_EQ(copy.get()->zone.head(), original.get()->zone.head());
    EXPECT_EQ(copy.get()->getLocation(0), model.p1);
    EXPECT_EQ(copy.get()->traceIndex, 8);
    EXPECT_EQ(copy.get()->mustStore, 1);
    EXPECT_EQ(copy.get()->metas[SmallModel::m], 9);

    // Reads as x - t(0) <= 1, an upper bound of 1 on clock x.
    const dbm::clock_constraint_t xAtMostOne = {SmallModel::x, 0, dbm::lessEqual(1)};
    EXPECT_TRUE(copy.get()->constrain(&xAtMostOne, 1));
    // The copy narrows to x = y in [0, 1] while the original keeps its unbounded zone, which shows
    // the shared zone was copied before the change.
    EXPECT_EQ(copy.get()->zone.relation(diagonal(0, 1)), dbm::Equal);
    EXPECT_EQ(original.get()->zone.relation(diagonal(0, dbm::infinityValue)), dbm::Equal);

    // cloneDiscrete keeps the zone the pooled state held.
    copy.keep()->release();
    PooledStateGuard discrete(original.get()->cloneDiscrete());
    // The zone [0, 1] can only come from the released copy, because the original's zone is
    // unbounded; locations and trace index come from the original.
    EXPECT_EQ(discrete.get()->zone.relation(diagonal(0, 1)), dbm::Equal);
    EXPECT_EQ(discrete.get()->getLocation(0), model.p1);
    EXPECT_EQ(discrete.get()->traceIndex, 8);
}

// A transition step by hand: delay, invariants, the clock guard, the moves
// and the updates.
TEST_F(States, DelayInvariantsAndATransition) {
    SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    SymbolicState* s = state.get();
    EXPECT_FALSE(s->isUnbounded());
    s->delay();
    // Delay lifts every upper bound, so the zone is unbounded until the invariants cap it again.
    EXPECT_TRUE(s->isUnbounded());
    EXPECT_TRUE(s->applyInvariants());
    EXPECT_FALSE(s->isUnbounded());
    // The invariant at the initial locations caps the zone at x = y in [0, 5].
    EXPECT_EQ(s->zone.relation(diagonal(0, 5)), dbm::Equal);

    EXPECT_TRUE(model.send->evaluateClockGuard(s));
    // The send edge's clock guard raises the lower bound, so the zone becomes x = y in [2, 5].
    EXPECT_EQ(s->zone.relation(diagonal(2, 5)), dbm::Equal);
    s->setLocation(0, model.send->target);
    s->setLocation(1, model.receive->target);
    Edge* const transition[] = {model.send, model.receive, nullptr};
    model.system->applyUpdates(s, transition);
    // The send and receive updates reset x and y back to 0, and they raise i from its initial
    // value 1 to 2.
    EXPECT_EQ(s->zone.relation(diagonal(0, 0)), dbm::Equal);
    EXPECT_EQ(s->integers[SmallModel::i], 2);

    // x = 7 breaks x <= 5: the invariant empties the zone and answers false.
    s->resetClock(SmallModel::x, 7);
    // The process goes back to p0 so that its x <= 5 invariant applies to the clock set to 7.
    s->setLocation(0, model.p0);
    EXPECT_FALSE(s->applyInvariants());
    EXPECT_TRUE(s->zone.isEmpty());
}

TEST_F(States, UrgencyAndCommitment) {
    SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    struct Case {
        Location* p;
        Location* q;
        bool urgent;
        bool committed;
    };
    // A committed location also counts as urgent, as the row for p1 shows; p2 with q1 is urgent
    // without being committed.
    const Case cases[] = {
        {model.p0, model.q0, false, false},
        {model.p1, model.q0, true, true},
        {model.p2, model.q1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p->name + "," + c.q->name);
        state.get()->setLocation(0, c.p);
        state.get()->setLocation(1, c.q);
        EXPECT_EQ(state.get()->isUrgent(), c.urgent);
        EXPECT_EQ(state.get()->isCommitted(), c.committed);
    }
}

// Two processes of one location each, with self-loops that synchronise on
// channel 1.
TEST_F(States, EnabledUrgentSynchronisation) {
    struct Loop {
        int32_t process;
        int32_t sync;
        bool guard;
    };
    struct Case {
        const char* name;
        bool urgent;
        bool broadcast;
        std::vector<Loop> loops;
        bool expected;
    };
    // Sync 1 sends and -1 receives. A plain urgent pair needs a true guard on each side, and the
    // two edges must be in different processes. An urgent broadcast send is enough on its own, but
    // a broadcast receive alone is not.
    const Case cases[] = {
        {"no urgent channel", false, false, {{0, 1, true}, {1, -1, true}}, false},
        {"urgent pair across processes", true, false, {{0, 1, true}, {1, -1, true}}, true},
        {"receiver's guard false", true, false, {{0, 1, true}, {1, -1, false}}, false},
        {"sender's guard false", true, false, {{0, 1, false}, {1, -1, true}}, false},
        {"pair within one process", true, false, {{0, 1, true}, {0, -1, true}}, false},
        {"urgent broadcast send alone", true, true, {{1, 1, true}}, true},
        {"urgent broadcast send, guard false", true, true, {{0, 1, false}}, false},
        {"urgent broadcast receive alone", true, true, {{1, -1, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are reset and refilled for each case, so each case sees only its own clock
        // and its own channel.
        fixture::resetModelTables();
        addClock("t(0)");
        addChannel(c.urgent, c.broadcast, "c", 0);
        fixture::SystemBuilder builder(2);
        fixture::ProcessBuilder* processes[] = {&builder.process("P"), &builder.process("Q")};
        for (fixture::ProcessBuilder* process : processes) process->location("l");
        for (const Loop& loop : c.loops) {
            // Each loop is a self-loop on location 0 of its process; the first setGuard argument
            // is a constant 1 or 0, which makes the guard true or false.
            Edge* edge = processes[loop.process]->edge(0, 0);
            fixture::synchronise(edge, loop.sync);
            edge->setGuard(fixture::constant(loop.guard ? 1 : 0), fixture::constant(1), "");
        }
        base::Ref<System> system = builder.build();
        PooledStateGuard state(system->getInitialState());
        EXPECT_EQ(state.get()->hasUrgentSync(), c.expected);
    }
}

TEST_F(States, UrgentSynchronisationFollowsGuardsOnTheState) {
    SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    state.get()->setLocation(0, model.p2);
    state.get()->setLocation(1, model.q1);
    // At p2 and q1 the synchronising edge is guarded by i > 1, and the initial i is 1.
    EXPECT_FALSE(state.get()->hasUrgentSync()) << "i > 1 is false";
    state.get()->integers[SmallModel::i] = 2;
    EXPECT_TRUE(state.get()->hasUrgentSync());
    state.get()->setLocation(1, model.q0);
    EXPECT_FALSE(state.get()->hasUrgentSync()) << "no receiver";
}

TEST_F(States, LoopEntries) {
    SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    SymbolicState* s = state.get();
    Edge* const toTargets[] = {model.send, model.receive, nullptr};
    Edge* const back[] = {model.urgentSend, model.urgentReceive, nullptr};
    // A null edge array and the shared empty array both answer false, whatever the locations are.
    EXPECT_FALSE(s->bypassesLoopEntries(ConstEdgeArray(nullptr)));
    EXPECT_FALSE(s->bypassesLoopEntries(ConstEdgeArray::empty));
    s->setLocation(0, model.p1);
    s->setLocation(1, model.q1);
    // The state is at p1 and q1, which are the targets of the send and receive edges.
    EXPECT_TRUE(s->bypassesLoopEntries(ConstEdgeArray(toTargets)));
    s->setLocation(0, model.p0);
    s->setLocation(1, model.q0);
    EXPECT_FALSE(s->bypassesLoopEntries(ConstEdgeArray(back)));
}

TEST_F(States, DiscreteEqualityAndHash) {
    SmallModel model;
    PooledStateGuard a(model.system->getInitialState());
    PooledStateGuard b(model.system->getInitialState());
    b.get()->metas[SmallModel::m] = 50;
    b.get()->mustStore = 1;
    b.get()->delay();
    // equalDiscrete and hashDiscrete ignore metas, mustStore and the zone, so b still matches a
    // after these three changes.
    EXPECT_TRUE(a.get()->equalDiscrete(*b.get()));
    EXPECT_EQ(a.get()->hashDiscrete(), b.get()->hashDiscrete());

    // The hash reads the locations' global ids, never their addresses.
    const uint32_t ids[] = {static_cast<uint32_t>(model.p0->id),
                            static_cast<uint32_t>(model.q0->id)};
    // The hash first runs over the two location ids with seed 0, then that result seeds a second
    // run over the two integers.
    EXPECT_EQ(a.get()->hashDiscrete(),
              base::hashWords(a.get()->integers.data(), 2, base::hashWords(ids, 2, 0)));

    b.get()->integers[SmallModel::j] = 1;
    EXPECT_FALSE(a.get()->equalDiscrete(*b.get()));
    b.get()->integers[SmallModel::j] = 0;
    b.get()->setLocation(1, model.q1);
    EXPECT_FALSE(a.get()->equalDiscrete(*b.get()));
}

// Cost function for the Relation test: the cost is meta m. setCostFunction is static, so it
// applies to every state.
int32_t costFromMeta(SymbolicState* state) {
    return state->metas[SmallModel::m];
}

TEST_F(States, Relation) {
    struct Case {
        const char* name;
        int32_t thisUpper;  // the zones: x = y in [0, upper]
        int32_t otherUpper;
        bool sameDiscrete;
        bool costs;
        int32_t thisCost;
        int32_t otherCost;
        dbm::relation_t expected;
    };
    // With costs, the lower cost counts as the larger state. For example, equal zones with costs 5
    // and 7 give Superset. A larger zone with a higher cost, 9 against 4, points both ways and
    // gives Different. Different locations give Different whatever the costs are.
    const Case cases[] = {
        {"equal", 3, 3, true, false, 0, 0, dbm::Equal},
        {"larger zone", 4, 3, true, false, 0, 0, dbm::Superset},
        {"smaller zone", 3, 4, true, false, 0, 0, dbm::Subset},
        {"other locations", 3, 3, false, false, 0, 0, dbm::Different},
        {"equal zones, cheaper", 3, 3, true, true, 5, 7, dbm::Superset},
        {"equal zones, dearer", 3, 3, true, true, 7, 5, dbm::Subset},
        {"equal zones, equal costs", 3, 3, true, true, 5, 5, dbm::Equal},
        {"larger zone, dearer", 4, 3, true, true, 9, 4, dbm::Different},
        {"larger zone, cheaper", 4, 3, true, true, 4, 9, dbm::Superset},
        {"smaller zone, dearer", 3, 4, true, true, 9, 4, dbm::Subset},
        {"smaller zone, cheaper", 3, 4, true, true, 4, 9, dbm::Different},
        {"other locations, equal costs", 3, 3, false, true, 5, 5, dbm::Different},
    };
    SmallModel model;
    PooledStateGuard a(model.system->getInitialState());
    PooledStateGuard b(model.system->getInitialState());
    EXPECT_EQ(a.get()->getCost(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing null switches the cost out of the comparison, so only the zones and the discrete
        // parts decide.
        SymbolicState::setCostFunction(c.costs ? costFromMeta : nullptr);
        a.get()->zone = diagonal(0, c.thisUpper);
        b.get()->zone = diagonal(0, c.otherUpper);
        a.get()->metas[SmallModel::m] = c.thisCost;
        b.get()->metas[SmallModel::m] = c.otherCost;
        b.get()->setLocation(0, c.sameDiscrete ? model.p0 : model.p1);
        EXPECT_EQ(a.get()->relation(b.get()), c.expected);
    }
    // The last case left meta m at 5 with costFromMeta still installed.
    EXPECT_EQ(a.get()->getCost(), 5);
}

}  // namespace
