// The result sinks that end the query pipelines.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "checker_fixture.h"
#include "model_fixture.h"
#include "verifier/checker/result_sinks.h"
#include "verifier/model/edge.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"

namespace {

// The watched pipeline: counts the stops and records every published bound.
class Watched : public pipeline::Connectable {
public:
    // Keys are compared by pointer, so only the exact pipeline::keys constants count. A minCost
    // value is read as an int32_t.
    void setProperty(const char* key, void* value) override {
        ++properties;
        if (key == pipeline::keys::stop) ++stops;
        if (key == pipeline::keys::minCost) bounds.push_back(*static_cast<int32_t*>(value));
    }
    int32_t properties = 0;
    int32_t stops = 0;
    std::vector<int32_t> bounds;
};

// The test's cost of a state: its trace index.
int32_t traceIndexCost(SymbolicState* state) {
    return state->traceIndex;
}

using ResultSinks = fixture::CheckerTest;

TEST_F(ResultSinks, AStopSinkKeepsACopyOfTheLastStateAndStops) {
    fixture::SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    // The states the pool has made minus those returned to it. At the start only the guard's state
    // is in use.
    const auto inUse = [&model] {
        return model.system->getStatePool().madeCount() - model.system->pooledStateCount();
    };
    Watched watched;
    {
        StopSink sink(&watched, nullptr);
        EXPECT_EQ(sink.getKept(), nullptr);
        state.get()->traceIndex = 4;
        // Each put sends one stop and returns true.
        EXPECT_TRUE(sink.put(state.get()));
        state.get()->traceIndex = 9;
        EXPECT_TRUE(sink.put(state.get()));
        // Two states are in use: the guard's state and the sink's single copy.
        EXPECT_EQ(inUse(), 2u) << "the first copy went back";
        ASSERT_NE(sink.getKept(), state.get());
        EXPECT_EQ(sink.getKept()->traceIndex, 9);
        EXPECT_EQ(watched.stops, 2);
    }
    // Destroying the sink returns its copy, so only the guard's state is left.
    EXPECT_EQ(inUse(), 1u);
}

TEST_F(ResultSinks, AMinCostSinkKeepsTheFirstCheapestStateAndPublishesEachImprovement) {
    fixture::SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    Watched watched;
    MinCostSink sink(&watched, traceIndexCost);
    // Constructing the sink publishes its starting bound once, before any state arrives.
    EXPECT_EQ(watched.bounds, (std::vector<int32_t>{1073741823}));
    // mustStore only tags the states so the kept one can be told apart.
    state.get()->mustStore = 0;
    for (const auto& [cost, tag] :
         std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {9, 0}, {3, 1}, {3, 0}}) {
        state.get()->traceIndex = cost;
        state.get()->mustStore = tag;
        EXPECT_TRUE(sink.put(state.get()));
    }
    EXPECT_EQ(sink.getBestCost(), 3);
    ASSERT_NE(sink.getKept(), nullptr);
    EXPECT_EQ(sink.getKept()->mustStore, 1) << "the first of the cheapest";
    EXPECT_EQ(watched.bounds, (std::vector<int32_t>{1073741823, 7, 3}));
    EXPECT_EQ(watched.stops, 0);

    MinCostSink expensive(&watched, traceIndexCost);
    // A cost equal to the starting bound is not below it, so nothing is kept.
    state.get()->traceIndex = 1073741823;
    expensive.put(state.get());
    EXPECT_EQ(expensive.getKept(), nullptr);
}

TEST_F(ResultSinks, AMaxCostSinkKeepsTheFirstCostliestStateAndSendsNothing) {
    fixture::SmallModel model;
    PooledStateGuard state(model.system->getInitialState());
    const auto inUse = [&model] {
        return model.system->getStatePool().madeCount() - model.system->pooledStateCount();
    };
    Watched watched;
    {
        MaxCostSink sink(&watched, traceIndexCost);
        EXPECT_EQ(sink.getBestCost(), -1073741823);
        for (const auto& [cost, tag] : std::vector<std::pair<int32_t, int32_t>>{
                 {-1073741823, 0}, {3, 0}, {9, 1}, {7, 0}, {9, 0}}) {
            state.get()->traceIndex = cost;
            state.get()->mustStore = tag;
            EXPECT_TRUE(sink.put(state.get()));
        }
        EXPECT_EQ(sink.getBestCost(), 9);
        ASSERT_NE(sink.getKept(), nullptr);
        EXPECT_EQ(sink.getKept()->mustStore, 1) << "the first of the costliest";
        EXPECT_EQ(inUse(), 2u) << "the copy of cost 3 went back";
    }
    EXPECT_EQ(inUse(), 1u);
    EXPECT_EQ(watched.stops, 0);
    // Unlike the min-cost sink, this sink publishes nothing, not even a starting value.
    EXPECT_EQ(watched.properties, 0);
}

// The edges a stage lends are valid only during put: the sink keeps interned
// copies, and the states themselves.
TEST_F(ResultSinks, ACollectSuccessorSinkKeepsThePairsWithInternedEdges) {
    fixture::SmallModel model;
    PooledStateGuard first(model.system->getInitialState());
    PooledStateGuard second(model.system->getInitialState());
    // The pool count is taken after both states exist, so any later rise would mean the sink
    // copied a state.
    const uint32_t made = model.system->getStatePool().madeCount();
    std::vector<TransitionPair> collected;
    CollectSuccessorSink sink(&collected);
    for (SymbolicState* state : {first.get(), second.get()}) {
        // The edge array is a local of each iteration, so the sink must keep its own copy and not
        // this one.
        Edge* const lent[] = {model.send, model.receive, nullptr};
        TransitionPair pair(state, ConstEdgeArray(lent));
        EXPECT_TRUE(sink.put(&pair));
    }
    Edge* const edges[] = {model.send, model.receive, nullptr};
    // Interning the same edges again gives the shared array, which shows both stored pairs hold
    // the interned copy.
    const ConstEdgeArray interned = ConstEdgeArray::intern(edges);
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0].first, first.get());
    EXPECT_EQ(collected[1].first, second.get());
    EXPECT_EQ(collected[0].second.get(), interned.get());
    EXPECT_EQ(collected[1].second.get(), interned.get());
    EXPECT_EQ(model.system->getStatePool().madeCount(), made) << "no state copied";
}

TEST(TraceStopSink, RecordsTheReportedPairAndStops) {
    Watched watched;
    TraceStopSink sink(&watched);
    EXPECT_FALSE(sink.isFound());
    // Before any put, the sink reports nothing found and a first index of -1.
    EXPECT_EQ(sink.getFirst(), -1);
    std::pair<int32_t, int32_t> indices(12, 40);
    EXPECT_TRUE(sink.put(&indices));
    EXPECT_TRUE(sink.isFound());
    EXPECT_EQ(sink.getFirst(), 12);
    EXPECT_EQ(sink.getSecond(), 40);
    EXPECT_EQ(watched.stops, 1);
}

}  // namespace
