/*
 * Tests ExpansionFilter, which builds its stages through a Registry that creates the one-step
 * stages (transition, lazy copy, successor, delay) by name and can withhold chosen ones. Each test
 * configures the filter with a StoredStates list from newList, the System and a reduction level,
 * then calls start. It then puts a state located at A and uses the Locations sink to record the
 * location id of process 0 of each state the filter passes on. The tests check what each reduction
 * level yields on repeated input, that start drops what an interrupted local search left behind,
 * and that start throws Bug when a stage the level needs cannot be created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exploration_fixture.h"
#include "exploration_loop.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/expansion_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace {

using fixture::ProcessBuilder;
using fixture::stateAt;
using fixture::SystemBuilder;

using ExpansionFilterTest = fixture::ExplorationTest;

// The one-step stages by name, except those listed as missing.
class Registry : public ComponentRegistry {
public:
    explicit Registry(std::vector<std::string> missing = {}) : missing(std::move(missing)) {}

    // A name listed in missing yields null before anything is constructed, so a test can make
    // exactly that stage unavailable. Names are compared with strcmp, so they match by contents,
    // not by pointer.
    pipeline::Connectable* create(const char* name) override {
        for (const std::string& left : missing) {
            if (left == name) return nullptr;
        }
        namespace names = pipeline::names;
        if (std::strcmp(name, names::transitionFilter) == 0) return new TransitionFilter();
        if (std::strcmp(name, names::copyFilter) == 0) return new LazyCopyFilter();
        if (std::strcmp(name, names::successorFilter) == 0) return new SuccessorFilter();
        if (std::strcmp(name, names::delayFilter) == 0) return new DelayFilter();
        // A component of other item types counts as missing.
        if (std::strcmp(name, names::traceStoreFilter) == 0) return new TransitionFilter();
        return nullptr;
    }

private:
    const std::vector<std::string> missing;
};

// The factory handed over under pwListFactory. Each call makes a fresh StoredStates, which counts
// a state as covered when a stored state has equal discrete part and a zone that includes it.
PassedWaitingList* newList() {
    return new fixture::StoredStates();
}

// Records the location of process 0 of each state it gets, which it owns.
class Locations : public pipeline::Sink<SymbolicState> {
public:
    // The sink owns every state it gets, so it releases each one after reading it; without this
    // the pool counts compared at the end would not match.
    bool put(SymbolicState* state) override {
        seen.push_back(state->getLocationIds()[0]);
        state->release();
        return true;
    }
    std::vector<uint32_t> seen;
};

// P: A -> B (committed) -> C -> A; A, the initial location, is the loop
// entry.
TEST_F(ExpansionFilterTest, ReDerivesWhatTheReductionLevelLeavesUnstored) {
    addClock("t(0)");
    SystemBuilder builder(3);
    ProcessBuilder& p = builder.process("P");
    Location* a = p.location("A");
    p.location("B", true);
    p.location("C");
    p.edge(0, 1);
    p.edge(1, 2);
    p.edge(2, 0);
    base::Ref<System> system = builder.build();

    // Indexed by level, each row lists in order the location ids the sink must see for one put of
    // A. Ids follow the order the locations were added (A=0, B=1, C=2), so at level 1 the sink
    // must see B and then A.
    const std::vector<std::vector<uint32_t>> expected = {{0}, {1, 0}, {1, 2, 0}};
    for (int32_t level = 0; level < 3; ++level) {
        SCOPED_TRACE("reduction level " + std::to_string(level));
        Registry registry;
        // createExpansionFilter answers a plain Connectable, so it is cast to reach put and
        // connect; made owns it for the iteration.
        std::unique_ptr<pipeline::Connectable> made(createExpansionFilter(registry));
        auto* expansion = dynamic_cast<ExpansionFilter*>(made.get());
        Locations sink;
        expansion->connect(&sink);
        // setProperty takes untyped values, so the factory function is passed as a pointer cast to
        // void*.
        expansion->setProperty(pipeline::keys::pwListFactory, reinterpret_cast<void*>(&newList));
        expansion->setProperty(pipeline::keys::system, system.get());
        // level is passed by address and stays alive through start and both rounds of this
        // iteration.
        expansion->setProperty(pipeline::keys::spaceOpt, &level);
        expansion->start();
        // Both rounds put the same state and expect the same list, so a state from the first round
        // must not suppress anything in the second.
        for (int32_t round = 0; round < 2; ++round) {
            sink.seen.clear();
            EXPECT_TRUE(expansion->put(stateAt(system.get(), {a})));
            EXPECT_EQ(sink.seen, expected[level]) << "round " << round;
        }
    }
    // After every level and round, each state the pool made must be back in the pool.
    EXPECT_EQ(system->pooledStateCount(), system->getStatePool().madeCount());
}

// P: A -> B1 (committed) -> C, A -> B2 (committed) -> C -> A, where the guard
// of B2 -> C may fail to evaluate. B1 still waits in the local list when it
// does; start drops it, so that the next expansion sees both again.
TEST_F(ExpansionFilterTest, StartDropsWhatAFailedLocalSearchLeft) {
    addClock("t(0)");
    SystemBuilder builder(4);
    ProcessBuilder& p = builder.process("P");
    Location* a = p.location("A");
    p.location("B1", true);
    p.location("B2", true);
    p.location("C");
    p.edge(0, 1);
    p.edge(0, 2);
    p.edge(1, 3);
    // Captured by reference so the guard can be made to succeed for the second expansion without
    // rebuilding the system.
    bool failing = true;
    p.edge(2, 3)->setGuard(fixture::effect([&failing](PublicState*) {
                               if (failing) throw CannotEvaluateExpression("guard", 0, 0);
                               return 1;
                           }),
                           fixture::constant(1), "g()");
    p.edge(3, 0);
    base::Ref<System> system = builder.build();

    Registry registry;
    ExpansionFilter expansion(registry);
    Locations sink;
    expansion.connect(&sink);
    int32_t level = 1;
    expansion.setProperty(pipeline::keys::pwListFactory, reinterpret_cast<void*>(&newList));
    expansion.setProperty(pipeline::keys::system, system.get());
    expansion.setProperty(pipeline::keys::spaceOpt, &level);
    expansion.start();
    // The guard of B2 -> C throws out of put after the sink has already seen B1 and B2 (ids 1 and
    // 2).
    EXPECT_THROW(expansion.put(stateAt(system.get(), {a})), CannotEvaluateExpression);
    EXPECT_EQ(sink.seen, (std::vector<uint32_t>{1, 2}));

    failing = false;
    // The second start must clear what the failed search left. With the guard now passing, the
    // sink sees B1, B2 and then A (id 0) again through C.
    expansion.start();
    sink.seen.clear();
    expansion.put(stateAt(system.get(), {a}));
    EXPECT_EQ(sink.seen, (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(system->pooledStateCount(), system->getStatePool().madeCount());
}

TEST_F(ExpansionFilterTest, StartNeedsTheStagesOfTheLocalSearch) {
    addClock("t(0)");
    SystemBuilder builder(1);
    builder.process("P").location("p0");
    base::Ref<System> system = builder.build();
    // Only the successor filter is withheld.
    Registry registry({pipeline::names::successorFilter});
    ExpansionFilter expansion(registry);
    expansion.setProperty(pipeline::keys::system, system.get());
    int32_t level = 1;
    expansion.setProperty(pipeline::keys::pwListFactory, reinterpret_cast<void*>(&newList));
    expansion.setProperty(pipeline::keys::spaceOpt, &level);
    // At level 1 start needs the successor filter, so it throws Bug. At level 0 the same registry
    // is enough.
    EXPECT_THROW(expansion.start(), Bug);
    level = 0;
    expansion.setProperty(pipeline::keys::spaceOpt, &level);
    EXPECT_NO_THROW(expansion.start());
}

}  // namespace
