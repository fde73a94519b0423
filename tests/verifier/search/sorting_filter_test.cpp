/*
 * Tests the sorting filters, which buffer transition pairs on put and emit them on afterPut. They
 * check the random filter's shuffle, the cost filter's highest-cost-first order, and that buffered
 * states are released when downstream throws or when start runs again. They also check that a
 * random depth-first search stores as many states as plain depth-first. The helpers build a
 * one-location system and feed pairs tagged by trace index, so the emitted order can be read back
 * from the collector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "exploration_fixture.h"
#include "exploration_loop.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/cost_sorting_filter.h"
#include "verifier/search/random_sorting_filter.h"

namespace {

using fixture::Collector;
using fixture::ProcessBuilder;
using fixture::SystemBuilder;

using SortingFilterTest = fixture::ExplorationTest;

// One process with one location, over the reference clock only.
base::Ref<System> oneLocation() {
    addClock("t(0)");
    SystemBuilder builder(1);
    builder.process("P").location("p0");
    return builder.build();
}

// Buffers one pair per tag, each state tagged by its trace index.
void feed(SortingFilter& filter, System* system, const std::vector<int32_t>& tags) {
    for (const int32_t tag : tags) {
        // Each tag gets a fresh initial state, and the tag goes in traceIndex because that is what
        // the collector records.
        SymbolicState* state = system->getInitialState();
        state->traceIndex = tag;
        TransitionPair pair(state, ConstEdgeArray::empty);
        // Every put is expected to be taken into the buffer and answered with true.
        EXPECT_TRUE(filter.put(&pair));
    }
}

std::vector<int32_t> tagsOf(const Collector& sink) {
    std::vector<int32_t> tags;
    for (const fixture::Emitted& item : sink.items) tags.push_back(item.traceIndex);
    return tags;
}

int32_t costByTag(SymbolicState* state) {
    return state->traceIndex;
}

TEST_F(SortingFilterTest, RandomOrderSwapsEachEntryWithAnEarlierOne) {
    base::Ref<System> system = oneLocation();
    RandomSortingFilter filter;
    Collector sink;
    filter.connect(&sink);
    filter.start();
    // With two entries the second can only swap with the first, so the random filter gives 2, 1
    // whatever rand returns.
    const std::vector<std::vector<int32_t>> cases = {{}, {1}, {1, 2}};
    const std::vector<std::vector<int32_t>> emitted = {{}, {1}, {2, 1}};
    for (size_t k = 0; k < cases.size(); ++k) {
        feed(filter, system.get(), cases[k]);
        // Drops the previous round's items so that only this afterPut's output is compared.
        sink.items.clear();
        // afterPut answers with the flag it is given: false here, true in the later calls.
        EXPECT_FALSE(filter.afterPut(false)) << "the head's answer";
        EXPECT_EQ(tagsOf(sink), emitted[k]);
    }

    // A fixed seed makes the six-entry shuffle repeatable; the check sorts the tags, so only that
    // each appears once matters.
    std::srand(7);
    feed(filter, system.get(), {1, 2, 3, 4, 5, 6});
    sink.items.clear();
    EXPECT_TRUE(filter.afterPut(true));
    std::vector<int32_t> tags = tagsOf(sink);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "each exactly once";
}

TEST_F(SortingFilterTest, CostOrderEmitsTheHighestCostFirst) {
    base::Ref<System> system = oneLocation();
    CostSortingFilter filter;
    Collector sink;
    filter.connect(&sink);
    // The cost function is sent as an untyped pointer under the pruning key, and a state's cost is
    // its tag, so 5, 1, 3 comes out as 5, 3, 1.
    filter.setProperty(pipeline::keys::pruning, reinterpret_cast<void*>(&costByTag));
    filter.start();
    feed(filter, system.get(), {5, 1, 3});
    EXPECT_TRUE(filter.afterPut(true));
    EXPECT_EQ(tagsOf(sink), (std::vector<int32_t>{5, 3, 1}));
}

// A sink that takes the states it gets and fails on its second put.
class FailingSink : public pipeline::Sink<TransitionPair> {
public:
    bool put(TransitionPair* pair) override {
        // The sink owns each state it gets and releases it before possibly throwing, so the state
        // of the failing put is not leaked.
        pair->first->release();
        if (++puts == 2) throw std::runtime_error("downstream");
        return true;
    }
    int32_t puts = 0;
};

TEST_F(SortingFilterTest, EveryBufferedStateIsEmittedOrReleasedOnce) {
    base::Ref<System> system = oneLocation();
    // True when every state the pool has made is back in it.
    const auto allPooled = [&] {
        return system->pooledStateCount() == system->getStatePool().madeCount();
    };
    RandomSortingFilter filter;
    FailingSink sink;
    filter.connect(&sink);
    filter.start();

    feed(filter, system.get(), {1, 2, 3});
    // Of three buffered pairs the first is taken and the second throws, so the filter itself must
    // release the third.
    EXPECT_THROW(filter.afterPut(true), std::runtime_error);
    EXPECT_EQ(sink.puts, 2);
    EXPECT_TRUE(allPooled()) << "the third state went back to the pool";
    // The buffer was emptied before the exception left, so a second afterPut emits nothing.
    filter.afterPut(true);
    EXPECT_EQ(sink.puts, 2) << "nothing is emitted twice";

    // An exception upstream skips afterPut: start releases what waits.
    feed(filter, system.get(), {4, 5});
    // start releases the two pairs still buffered, because afterPut never ran for them.
    filter.start();
    EXPECT_TRUE(allPooled());
    filter.afterPut(true);
    EXPECT_EQ(sink.puts, 2);
}

// Three processes, each a cycle of three locations: 27 states, whatever the
// order of the successors.
TEST_F(SortingFilterTest, RandomDepthFirstStoresAsManyStatesAsDepthFirst) {
    addClock("t(0)");
    SystemBuilder builder(9);
    for (const char* name : {"A", "B", "C"}) {
        ProcessBuilder& p = builder.process(name);
        for (const char* location : {"0", "1", "2"}) p.location(location);
        // Edges 0 to 1, 1 to 2 and 2 to 0 make every combination of three locations in three
        // processes reachable: 3 * 3 * 3 = 27.
        for (int32_t k = 0; k < 3; ++k) p.edge(k, (k + 1) % 3);
    }
    base::Ref<System> system = builder.build();

    // The location ids of each stored state, in storage order, so that two search orders can be
    // compared.
    const auto storedOrder = [](const fixture::Exploration& exploration) {
        std::vector<std::vector<uint32_t>> order;
        for (SymbolicState* state : exploration.storedList().stored) {
            const uint32_t* ids = state->getLocationIds();
            order.emplace_back(ids, ids + state->getProcessCount());
        }
        return order;
    };
    fixture::Exploration depthFirst(system.get());
    ASSERT_TRUE(depthFirst.run());
    EXPECT_EQ(depthFirst.list->stateCount(), 27);

    bool reordered = false;
    // Each seed must store all 27 states, and at least one of the three seeds must store them in a
    // different order from plain depth-first.
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::srand(seed);
        fixture::Exploration randomDepthFirst(system.get(), {}, new RandomSortingFilter());
        ASSERT_TRUE(randomDepthFirst.run());
        EXPECT_EQ(randomDepthFirst.list->stateCount(), 27) << "seed " << seed;
        reordered |= storedOrder(randomDepthFirst) != storedOrder(depthFirst);
    }
    EXPECT_TRUE(reordered) << "the random order took effect";
}

}  // namespace
