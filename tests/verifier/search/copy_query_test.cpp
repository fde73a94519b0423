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

constexpr int32_t x = 1;

// One process with three internal edges, over the clocks t(0) and x.
struct ThreeEdges {
    ThreeEdges() {
        addClock("t(0)");
        addClock("x");
        SystemBuilder builder(1);
        ProcessBuilder& p = builder.process("P");
        p.location("p0");
        for (Edge*& edge : edges) edge = p.edge(0, 0);
        system = builder.build();
    }
    TransitionPair lent(SymbolicState* state, Edge*& edge) {
        return {state, ConstEdgeArray(scratch(edge))};
    }
    // A fresh temporary array per pair, as the transition filter's scratch.
    Edge* const* scratch(Edge* edge) {
        buffer = {edge, nullptr};
        return buffer.data();
    }

    base::Ref<System> system;
    Edge* edges[3];
    std::vector<Edge*> buffer;
};

TEST_F(CopyFilterTest, EmitsEachTransitionOneStepLateWithAStateOfItsOwn) {
    ThreeEdges model;
    LazyCopyFilter copy;
    Collector sink;
    copy.connect(&sink);
    copy.start();

    // A pooled state keeps what its last user left: the clones must carry
    // the source's trace index and mustStore instead.
    SymbolicState* stale = SymbolicState::create(model.system.get());
    stale->traceIndex = 9;
    stale->mustStore = 0;
    SymbolicState* state = model.system->getInitialState();
    stale->release();
    state->traceIndex = 4;
    state->mustStore = 1;

    for (Edge*& edge : model.edges) {
        TransitionPair pair = model.lent(state, edge);
        EXPECT_TRUE(copy.put(&pair));
    }
    TransitionPair closing(state, ConstEdgeArray::empty);
    EXPECT_TRUE(copy.put(&closing));

    ASSERT_EQ(sink.items.size(), 3u);
    EXPECT_EQ(sink.items[0].state, stale) << "the first clone reuses the pooled state";
    EXPECT_NE(sink.items[1].state, state);
    EXPECT_EQ(sink.items[2].state, state);
    for (size_t k = 0; k < 3; ++k) {
        const fixture::Emitted& item = sink.items[k];
        EXPECT_EQ(item.edges, std::vector<Edge*>{model.edges[k]});
        EXPECT_EQ(item.traceIndex, 4);
        EXPECT_EQ(item.mustStore, 1);
        EXPECT_EQ(item.zone.relation(sink.items[2].zone), dbm::Equal);
    }
}

TEST_F(CopyFilterTest, AClosingPairAloneGivesTheStateBack) {
    ThreeEdges model;
    LazyCopyFilter copy;
    Collector sink;
    copy.connect(&sink);
    copy.start();
    SymbolicState* state = model.system->getInitialState();
    TransitionPair closing(state, ConstEdgeArray::empty);
    EXPECT_TRUE(copy.put(&closing));
    EXPECT_TRUE(sink.items.empty());
    SymbolicState* next = SymbolicState::create(model.system.get());
    EXPECT_EQ(next, state);
    next->release();
}

TEST_F(CopyFilterTest, StartForgetsATransitionHeldWhenAnEnumerationBroke) {
    ThreeEdges model;
    LazyCopyFilter copy;
    Collector sink;
    copy.connect(&sink);
    copy.start();

    // The enumeration of a state ends in an error after its first
    // transition: the closing pair never comes, and the state goes back.
    SymbolicState* failed = model.system->getInitialState();
    TransitionPair first = model.lent(failed, model.edges[0]);
    copy.put(&first);
    failed->release();

    copy.start();
    SymbolicState* next = model.system->getInitialState();
    ASSERT_EQ(next, failed) << "the pool hands the same object out again";
    TransitionPair second = model.lent(next, model.edges[1]);
    copy.put(&second);
    TransitionPair closing(next, ConstEdgeArray::empty);
    copy.put(&closing);
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].edges, std::vector<Edge*>{model.edges[1]});
    EXPECT_EQ(sink.items[0].state, next);
}

// Records the zone of each state it is lent.
class ZoneSink : public pipeline::Sink<SymbolicState> {
public:
    bool put(SymbolicState* state) override {
        states.push_back(state);
        zones.push_back(state->zone);
        return false;
    }
    std::vector<SymbolicState*> states;
    std::vector<dbm::fed_t> zones;
};

dbm::fed_t xWithin(int32_t low, int32_t high) {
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
        SymbolicState* next = SymbolicState::create(model.system.get());
        EXPECT_EQ(next, state) << "the state went back to the pool";
        next->release();
    }
}

}  // namespace
