/*
 * Implements the helpers for the exploration filters' tests. The fixture clears the edge-array
 * intern table inside the model-table set-up and tear-down. A Collector records each transition
 * pair it gets and releases the states it owns. stateAt resets a pooled initial state to chosen
 * locations. OneStep wires the transition, lazy copy, successor and delay filters into its
 * Collector and starts them at construction.
 */
#include "exploration_fixture.h"

#include <initializer_list>

#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace fixture {

void ExplorationTest::SetUp() {
    // The intern table is cleared after the base set-up and again before the base tear-down, so
    // edge arrays from one test never reach the next.
    ModelTablesTest::SetUp();
    ConstEdgeArray::clearInternTable();
}

void ExplorationTest::TearDown() {
    ConstEdgeArray::clearInternTable();
    ModelTablesTest::TearDown();
}

std::vector<Edge*> edgesOf(ConstEdgeArray edges) {
    std::vector<Edge*> list;
    // Edge arrays end with a null entry; the loop stops there.
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) list.push_back(*edge);
    return list;
}

bool Collector::put(TransitionPair* pair) {
    SymbolicState* state = pair->first;
    items.push_back(
        {state, edgesOf(pair->second), state->mustStore, state->traceIndex, state->zone});
    // In lent mode the sender keeps its state except on the closing pair, whose first edge is
    // null; otherwise every state received is owned and released here.
    if (!lent || pair->second[0] == nullptr) state->release();
    return answer;
}

std::vector<std::vector<Edge*>> Collector::transitions() const {
    std::vector<std::vector<Edge*>> list;
    for (const Emitted& item : items) list.push_back(item.edges);
    return list;
}

SymbolicState* stateAt(System* system, const std::vector<Location*>& locations) {
    SymbolicState* state = system->getInitialState();
    for (const Location* location : locations) state->setLocation(location->processIndex, location);
    // A pooled state keeps these from its last use.
    state->traceIndex = -1;
    // mustStore 0 means exploring the state does not require it to stay stored; trace index -1
    // marks no trace entry.
    state->mustStore = 0;
    return state;
}

OneStep::OneStep(System* system, int32_t reductionLevel) {
    auto* transitions = new TransitionFilter();
    auto* copy = new LazyCopyFilter();
    auto* successors = new SuccessorFilter();
    auto* delay = new DelayFilter();
    // All four stages go into the collection before wiring, so the system property, the reduction
    // level and start reach each one.
    for (pipeline::Connectable* stage :
         std::initializer_list<pipeline::Connectable*>{transitions, copy, successors, delay}) {
        stages.add(stage);
    }
    transitions->connect(copy);
    copy->connect(successors);
    successors->connect(delay);
    delay->connect(&sink);
    head = transitions;
    stages.setProperty(pipeline::keys::system, system);
    // The reduction level is passed by the parameter's address, which is still alive when start
    // runs on the next line.
    stages.setProperty(pipeline::keys::spaceOpt, &reductionLevel);
    stages.start();
}

bool OneStep::put(SymbolicState* state) {
    return head->put(state);
}

}  // namespace fixture
