// Helpers for the exploration filters' tests, over the compiled-model
// fixture (model_fixture.h):
//
//   ExplorationTest   empties the model tables and the edge-array intern
//                     table around each test
//   Collector         a sink of transition pairs that records what it gets
//                     and gives back to the pool every state it owns
//   stateAt           a state of the system with the given location per
//                     process, the zero zone, the initial values, trace
//                     index -1 and mustStore 0
//   OneStep           transition, copy, successor and delay filters in one
//                     collection, ending in a Collector
#pragma once

#include <cstdint>
#include <vector>

#include "dbm/fed.h"
#include "model_fixture.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/transition_pair.h"

namespace fixture {

class ExplorationTest : public ModelTablesTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

std::vector<Edge*> edgesOf(ConstEdgeArray edges);

struct Emitted {
    SymbolicState* state;
    std::vector<Edge*> edges;
    int32_t mustStore;
    int32_t traceIndex;
    dbm::fed_t zone;
};

class Collector : public pipeline::Sink<TransitionPair> {
public:
    // lent: pairs come straight from the transition filter, so only the
    // closing pair hands its state over; it is recorded too.
    explicit Collector(bool lent = false) : lent(lent) {}

    bool put(TransitionPair* pair) override;
    std::vector<std::vector<Edge*>> transitions() const;

    std::vector<Emitted> items;
    bool answer = true;

private:
    const bool lent;
};

SymbolicState* stateAt(System* system, const std::vector<Location*>& locations);

class OneStep {
public:
    explicit OneStep(System* system, int32_t reductionLevel = 1);
    // Owns the state; answers the transition filter's answer.
    bool put(SymbolicState* state);

    Collector sink;

private:
    pipeline::ConnectableCollection stages;
    pipeline::Sink<SymbolicState>* head;
};

}  // namespace fixture
