// ReachabilityFilter: the main exploration loop. put takes a start state (the
// caller keeps it) and explores the symbolic states reachable from it into
// a passed/waiting list; every state the list newly stores goes through the
// query stage, which hands the part satisfying the query to the filter's
// sink, one zone at a time. A sink that has seen enough sends
// "verifier:STOP", which ends the search before the next state. put always
// answers true.
//
// The list lives as long as the filter, so a later put first re-checks the
// states an earlier one stored: each goes through the expansion stage (which
// re-creates what the state-space reduction left unstored) to the query; a
// stop there ends put before the start state is put. Then the start state,
// marked must-store, goes through the delay stage and on to the list, and
// the waiting states are explored in the list's order; states not marked
// must-store leave the store as they leave the waiting part. Waiting states
// an earlier, stopped put left are explored by the next.
//
// Stages come from the registry, in this order, each kept only when it is
// of the kind its place needs: "extrapolation-filter", the expansion stage
// (made directly), "delay-filter", "query-filter", "successor-filter",
// "transition-filter", "progress-filter", "tracestore-filter", the state
// converter (made directly), "sorting-filter", "copy-filter",
// "symmetry-filter", and the observable head (made directly, observed by the
// sorting stage when there is one). The list comes from the first
// "verifier:PWLISTFACTORY"; the filter then sends itself "verifier:PWLIST"
// with it. Keys handled first, then passed to every stage:
// "verifier:STOP", "verifier:SILENT" (leave out the progress stage; the
// default), "verifier:SYSTEM" (counted), "verifier:PWLISTFACTORY",
// "verifier:TRACESTORE" (the trace-store stage only with a store).
//
// start wires the chain, skipping missing stages: the head (the observable
// head with a sorting stage, else the transition stage, or the progress
// stage when not silent), then transition, copy, successor, sorting, trace
// store, delay, symmetry, extrapolation, the list; the list's new states go
// to the state converter, the query and the sink, and so do the expansion
// stage's. The transition and delay stages, the list and the head must
// exist then (Bug otherwise).
#pragma once

#include "base/ref.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/filter.h"
#include "verifier/pipeline/observable_filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/sorting_filter.h"
#include "verifier/search/successor_to_symbolic_state_filter.h"

class ReachabilityFilter : public pipeline::CompoundFilter<SymbolicState, SymbolicState> {
public:
    explicit ReachabilityFilter(ComponentRegistry& registry);

    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(SymbolicState* state) override;

    // Null before the first "verifier:PWLISTFACTORY".
    PassedWaitingList* getPassedWaitingList() const { return list; }

private:
    using StateFilter = pipeline::Filter<SymbolicState, SymbolicState>;
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

    // Re-checks the stored states; false when a stop ended it.
    bool recheckStored();

    PassedWaitingList* list = nullptr;
    base::Ref<System> system;
    bool silent = true;
    pipeline::Sink<SymbolicState>* head = nullptr;
    bool stop = false;
    StateFilter* progress;
    PairFilter* successor;
    PairFilter* traceStore;
    PairFilter* delay;
    PairFilter* extrapolation;
    PairFilter* copy;
    StateFilter* expansion;
    pipeline::Filter<SymbolicState, TransitionPair>* transition;
    StateFilter* query;
    pipeline::ObservableFilter<SymbolicState>* observableHead;
    SuccessorToSymbolicStateFilter* stateConverter;
    PairFilter* symmetry;
    bool traceWanted = false;
    SortingFilter* sorting;
};
