// The detectors of the ends of maximal paths in the liveness search. Each
// looks at the state of a transition pair (the search's path keeps it) and,
// when the state ends a path, hands the pair (its trace index, its trace
// index) to the sink; put always answers true.
//
//   DeadlockDetector       some valuation of the state can neither take a
//                          transition, now or after a delay, nor leave the
//                          state's zone by letting time pass (the zone the
//                          liveness delay stage left: within the property)
//   UnboundednessDetector  time may pass in the state and its zone has no
//                          upper bound
//
// DeadlockDetector finds the enabling zones through a DeadlockHelper built
// from the registry, which receives every property (it needs
// "verifier:SYSTEM") and start and finish. Evaluation errors propagate, and
// so does dbm::BoundOutOfRange when a piece of the zone left needs a clock
// bound beyond the zone range (the query reports it as a guard beyond the
// range, model_checker.h).
#pragma once

#include "dbm/fed.h"
#include "verifier/checker/deadlock_helper.h"
#include "verifier/checker/witness_pair.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"

class DeadlockDetector final : public pipeline::CompoundFilter<TransitionPair, WitnessPair> {
public:
    explicit DeadlockDetector(ComponentRegistry& registry);

    bool put(TransitionPair* pair) override;
    // Some valuation of the state is deadlocked within its zone.
    bool isDeadlocked(SymbolicState* state);

private:
    // Takes an enabling zone out of remaining; false once nothing is left.
    bool removeEnabled(dbm::fed_t* zone);

    DeadlockHelper* helper;
    // The valuations not yet shown to escape, during isDeadlocked.
    dbm::fed_t remaining;
};

class UnboundednessDetector final : public pipeline::AbstractFilter<TransitionPair, WitnessPair> {
public:
    bool put(TransitionPair* pair) override;
};
