// LivenessChecker: decides E[] phi from a start state: whether some maximal
// path keeps the property phi ("verifier:EXPRESSION") true in every state it
// passes. put runs one depth-first search from the start state (the caller
// keeps it) over the zone graph restricted to phi and hands every witness it
// meets to the sink as a pair of trace indices:
//
//   a cycle        (the path state where it begins, the state closing it),
//                  confirmed by the path's cycle test (dfs_stack.h)
//   a deadlock     (the state, the state): some valuation can neither take a
//                  transition nor let time leave its zone within phi
//   an unbounded   (the state, the state): time may pass for ever
//   delay
//
// A sink that has seen enough sends "verifier:STOP": no further transition
// is taken and the path is emptied without recording its states. A search
// that ends without a stop pops its path into the passed list, which
// persists from one put to the next (so later start states skip what was
// explored from earlier ones) until finish clears it; put always answers
// true. Trace indices are -1 without a trace store.
//
// Stages from the registry: "successor-filter", "tracestore-filter",
// "extrapolation-filter" (transition pair filters) and "transition-filter";
// the others are made directly: the state converter, the waiting stack, the
// two liveness delay stages (the convex one for a convex phi), the path, the
// deadlock and unboundedness detectors. Keys, forwarded to every stage
// first: "verifier:STOP", "verifier:EXPRESSION", "verifier:TRACESTORE" (the
// trace-store stage only with a store), and "verifier:PASSEDLISTFACTORY",
// which makes a new passed list on every arrival and sends it to the stages
// as "verifier:PASSEDLIST". The factory and the expression must have come
// before start, as must the successor and transition stages exist (Bug
// otherwise).
//
// Each successor is computed from a copy of its path state when its
// transition is taken; it passes the successor, trace-store, delay and
// extrapolation stages, then the passed list (a covered state ends there),
// the path (a state closing a cycle ends there), the detectors and the
// enumeration of its transitions onto the waiting stack. Evaluation errors
// propagate; the path and the waiting stack keep their states until finish
// or the destructor.
#pragma once

#include "verifier/checker/dfs_stack.h"
#include "verifier/checker/liveness_delay_filters.h"
#include "verifier/checker/liveness_detectors.h"
#include "verifier/checker/waiting_stack.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"
#include "verifier/search/passed_list.h"
#include "verifier/search/successor_to_symbolic_state_filter.h"

class LivenessChecker final : public pipeline::CompoundFilter<SymbolicState, WitnessPair> {
public:
    explicit LivenessChecker(ComponentRegistry& registry);

    void setProperty(const char* key, void* value) override;
    void start() override;
    // Empties the path and the waiting stack and clears the passed list; the
    // stages are not finished.
    void finish() override;
    bool put(SymbolicState* state) override;

private:
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

    // Where a successor goes after the delay and extrapolation stages.
    bool fanOut(TransitionPair* pair);

    bool stop = false;
    bool traceWanted = false;
    // Whether the path took the state the passed list last let through.
    bool onPath = false;
    WaitingStack* waiting;
    DFSStack* path;
    PassedList* passed = nullptr;
    pipeline::Filter<SymbolicState, TransitionPair>* transition;
    SuccessorToSymbolicStateFilter* stateConverter;
    PairFilter* successor;
    PairFilter* traceStore;
    PairFilter* extrapolation;
    DeadlockDetector* deadlockDetector;
    UnboundednessDetector* unboundednessDetector;
    PairFilter* delay = nullptr;
    RestrictedDelayFilter* restrictedDelay;
    ConvexDelayFilter* convexDelay;
};

LivenessChecker* createLivenessChecker(ComponentRegistry& registry);
