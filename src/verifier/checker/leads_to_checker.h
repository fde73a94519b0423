// LeadsToChecker: looks for a counterexample to p --> q: a reachable state
// satisfying p from which some maximal path never meets q. The outer search
// is the model checker's ReachabilityFilter (not owned) with p as its query;
// each zone of a newly stored state where p holds starts the inner
// LivenessChecker, which searches for E[] not q and shares its passed list
// between start states. Its witnesses are the checker's output.
//
// "verifier:EXPRESSION" must be the OrExpr of p and q (Bug otherwise): the
// outer search gets p, the inner one the negation of q. Every other key goes
// to the outer search, then to the inner one, so that a sink's
// "verifier:STOP" ends both: the inner search at once, the outer one before
// its next state. start connects outer to inner to the checker's sink;
// put puts the start state into the outer search (the caller keeps it);
// finish finishes both.
#pragma once

#include "verifier/checker/liveness_checker.h"
#include "verifier/checker/reachability_filter.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/search/component_registry.h"

class LeadsToChecker final : public pipeline::CompoundFilter<SymbolicState, WitnessPair> {
public:
    LeadsToChecker(ReachabilityFilter* outer, ComponentRegistry& registry);

    void setProperty(const char* key, void* value) override;
    void start() override;
    void finish() override;
    bool put(SymbolicState* state) override;

private:
    ReachabilityFilter* const outer;
    LivenessChecker* inner;
};

LeadsToChecker* createLeadsToChecker(ReachabilityFilter* outer, ComponentRegistry& registry);
