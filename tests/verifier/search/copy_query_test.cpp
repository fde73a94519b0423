/*
 * Tests LazyCopyFilter and QueryFilter on one process with three self-loop edges. The copy filter
 * is given one pair per transition, a state with one edge, just as the transition filter lends
 * them, followed by a closing pair with no edges. It emits each transition one put late, giving a
 * clone to all but the last, which gets the state itself. The query filter is fed through
 * SuccessorToSymbolicStateFilter and should lend the state once for each zone where the property
 * holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dbm/bound.h"
#include "dbm/fed.h"
#include "exploration_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/query_filter.h"
#include "verifier/search/successor_to_symbolic_state_filter.h"

namespace {

using fixture::clockExpr;
using fixture::Collector;
using fixture::constant;
using fixture::ProcessBuilder;
using fixture::SystemBuilder;

using CopyFilterTest = fixture::ExplorationTest;
using QueryFilterTest = fixture::ExplorationTest;

// Index of clock x; t(0) is clock 0.
constexpr int32_t x = 1;

// One process with three internal edges, over the clocks t(0) and x.
struct ThreeEdges {
    ThreeEdges() {
        addClock("t(0)");
        addClock("x");
        SystemBuilder builder(1);
        ProcessBuilder& p = builder.process("P");
        p.location("p0");
        // All three edges are self-loops on p0.
        for (Edge*& edge : edges) edge = p.edge(0, 0);
        system = builder.build();
    }

    base::Ref<System> system;
    Edge* edges[3];
};

// A started copy filter into a collector of owned pairs.
struct CopyRun : ThreeEdges {
    CopyRun() {
        copy.connect(&sink);
        copy.start();
    }
    // Lends the state with the edge, in a temporary array as the transition
    // filter does.
    bool lend(SymbolicState* state, Edge* edge) {
        // The null ends the edge array; scratch dies on return, yet the emitted edges are checked
        // later.
        std::vector<Edge*> scratch = {edge, nullptr};
        TransitionPair pair(state, ConstEdgeArray(scratch.data()));
        return copy.put(&pair);
    }
    bool close(SymbolicState* state) {
        // An empty edge array closes the state's enumeration.
        TransitionPair closing(state, ConstEdgeArray::empty);
        return copy.put(&closing);
    }

    LazyCopyFilter copy;
    Collector sink;
};

TEST_F(CopyFilterTest, EmitsEachTransitionOneStepLateWithAStateOfItsOwn) {
    CopyRun run;
    // A pooled state keeps what its last user left: the clones must carry
    // the source's trace index and mustStore instead.
    SymbolicState* stale = SymbolicState::create(run.system.get());
    stale->traceIndex = 9;
    stale->mustStore = 0;
    SymbolicState* state = run.system->getInitialState();
    stale->release();
    state->traceIndex = 4;
    state->mustStore = 1;

    for (Edge* edge : run.edges) EXPECT_TRUE(run.lend(state, edge));
    EXPECT_TRUE(run.close(state));

    const std::vector<fixture::Emitted>& items = run.sink.items;
    // Three transitions in, three out: the first two carry clones and the last carries the state
    // itself once the closing pair arrives.
    ASSERT_EQ(items.size(), 3u);
    // This clone is the stale object, so its trace index 9 and mustStore 0 must have been
    // overwritten with the source's 4 and 1.
    EXPECT_EQ(items[0].state, stale) << "the first clone reuses the pooled state";
    EXPECT_NE(items[1].state, state);
    EXPECT_EQ(items[2].state, state);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(items[k].edges, std::vector<Edge*>{run.edges[k]});
        EXPECT_EQ(items[k].traceIndex, 4);
        EXPECT_EQ(items[k].mustStore, 1);
        // Each copy has the source's zone.
        EXPECT_EQ(items[k].zone.relation(items[2].zone), dbm::Equal);
    }
}

TEST_F(CopyFilterTest, AClosingPairAloneGivesTheStateBack) {
    CopyRun run;
    SymbolicState* state = run.system->getInitialState();
    // A closing pair with no transition before it emits nothing and returns the state to the pool,
    // as the next create shows.
    EXPECT_TRUE(run.close(state));
    EXPECT_TRUE(run.sink.items.empty());
    SymbolicState* next = SymbolicState::create(run.system.get());
    EXPECT_EQ(next, state);
    next->release();
}

TEST_F(CopyFilterTest, StartForgetsATransitionHeldWhenAnEnumerationBroke) {
    CopyRun run;
    // The enumeration of a state ends in an error after its first
    // transition: the closing pair never comes, and the state goes back.
    SymbolicState* failed = run.system->getInitialState();
    // The first transition is held and never emitted; the state is released without a closing
    // pair.
    run.lend(failed, run.edges[0]);
    failed->release();

    // start must drop the held transition, or it would be emitted with a state that is back in the
    // pool.
    run.copy.start();
    SymbolicState* next = run.system->getInitialState();
    ASSERT_EQ(next, failed) << "the pool hands the same object out again";
    run.lend(next, run.edges[1]);
    run.close(next);
    ASSERT_EQ(run.sink.items.size(), 1u);
    // Only the transition lent after start comes out.
    EXPECT_EQ(run.sink.items[0].edges, std::vector<Edge*>{run.edges[1]});
    EXPECT_EQ(run.sink.items[0].state, next);
}

// Records the zone of each state it is lent.
class ZoneSink : public pipeline::Sink<SymbolicState> {
public:
    bool put(SymbolicState* state) override {
        states.push_back(state);
        zones.push_back(state->zone);
        // Rejects every state, yet the pipeline's put below still answers true.
        return false;
    }
    std::vector<SymbolicState*> states;
    std::vector<dbm::fed_t> zones;
};

dbm::fed_t xWithin(int32_t low, int32_t high) {
    // 0 - x <= -low means x >= low; x - 0 <= high means x <= high.
    return fixture::zoneOf(2, {{0, x, dbm::lessEqual(-low)}, {x, 0, dbm::lessEqual(high)}});
}

TEST_F(QueryFilterTest, LendsTheStateOncePerMatchingZone) {
    ThreeEdges model;
    struct Case {
        std::string name;
        ExpressionRef property;
        std::vector<dbm::fed_t> zones;  // in any order
    };
    const std::vector<Case> cases = {
        {"false", constant(0), {}},
        {"true in part of one zone", clockExpr(x, 0, 2, false), {xWithin(0, 2)}},
        {"true in part of both", clockExpr(0, x, -1, false), {xWithin(1, 3), xWithin(5, 6)}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SuccessorToSymbolicStateFilter toState;
        QueryFilter query;
        ZoneSink sink;
        toState.connect(&query);
        query.connect(&sink);
        query.setProperty(pipeline::keys::expression, row.property.get());

        SymbolicState* state = model.system->getInitialState();
        dbm::fed_t zones = xWithin(0, 3);
        zones.unionWith(xWithin(5, 6));
        state->zone = zones;
        // The order the sink sees is the order of the restricted federation.
        const dbm::fed_t restricted =
            row.property->evaluate(state) != 0 ? state->zone : dbm::fed_t(2);
        state->zone = zones;

        TransitionPair pair(state, ConstEdgeArray::empty);
        EXPECT_TRUE(toState.put(&pair));
        ASSERT_EQ(sink.zones.size(), row.zones.size());
        size_t k = 0;
        // The sink must see the zones in the order of the restricted federation, each alone and
        // equal to one expected zone.
        for (const dbm::dbm_t& zone : restricted) {
            EXPECT_EQ(sink.states[k], state);
            EXPECT_EQ(sink.zones[k].size(), 1u);
            EXPECT_TRUE(sink.zones[k].hasEqualZone(zone));
            bool expected = false;
            for (const dbm::fed_t& one : row.zones) {
                expected = expected || one.relation(sink.zones[k]) == dbm::Equal;
            }
            EXPECT_TRUE(expected);
            ++k;
        }
        // After the query the state is back in the pool, so the next create hands it out again.
        SymbolicState* next = SymbolicState::create(model.system.get());
        EXPECT_EQ(next, state) << "the state went back to the pool";
        next->release();
    }
}

}  // namespace
