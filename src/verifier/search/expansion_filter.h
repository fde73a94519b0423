// ExpansionFilter: when an explored state space is reused, re-creates the
// successors that the state-space reduction left unstored, so that a new
// query sees them too. For each state it receives (owned) it runs a local
// search from a copy of the state through its own stages, following only
// transitions whose successor the successor filter would mark as not to be
// stored at the same reduction level; it passes on every state that local
// search newly stores, in the order stored, and then the state itself, and
// answers the sink's answer for that last put. At reduction level 0 it
// passes each state straight on.
//
// Its stages come from the component registry: "transition-filter",
// "copy-filter", "successor-filter", "delay-filter", "tracestore-filter"
// (used only when "verifier:TRACESTORE" is not null), and a passed/waiting
// list from the first "verifier:PWLISTFACTORY"; a name that yields no filter
// of the right item types is left out. Properties reach every stage, the
// list from the key after the factory on; "verifier:STATISTICS" reaches
// none. "verifier:SPACEOPT" sets the reduction level (1 until it arrives).
//
// start needs the transition and successor stages and the list unless the
// level is 0 (Bug otherwise); it also drops the waiting states an exception
// left in the local list. Exceptions from the stages release the state and
// propagate.
#pragma once

#include <cstdint>

#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"
#include "verifier/search/passed_waiting_list.h"

class SuccessorToSymbolicStateFilter;

class ExpansionFilter : public pipeline::CompoundFilter<SymbolicState, SymbolicState> {
public:
    explicit ExpansionFilter(ComponentRegistry& registry);

    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(SymbolicState* state) override;

    // The transitions of the local search pass here from the copy stage:
    // moves the processes of the edges to their targets and passes the pair
    // to the successor stage when its successor would not be stored;
    // otherwise the state goes back to its pool and the answer is false.
    bool forwardUnstored(TransitionPair* pair);

private:
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

    PassedWaitingList* passedWaitingList = nullptr;
    int32_t reductionLevel = 1;
    bool traceStoreWanted = false;
    pipeline::Filter<SymbolicState, TransitionPair>* transitionFilter = nullptr;
    PairFilter* copyFilter = nullptr;
    PairFilter* successorFilter = nullptr;
    PairFilter* delayFilter = nullptr;
    SuccessorToSymbolicStateFilter* toState = nullptr;
    PairFilter* traceStoreFilter = nullptr;
};

pipeline::Connectable* createExpansionFilter(ComponentRegistry& registry);
