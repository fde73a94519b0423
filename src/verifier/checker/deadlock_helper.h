// DeadlockHelper: takes a symbolic state (the caller keeps it, unchanged) and
// hands to its sink, for every transition enabled in the state, the enabling
// zone: the valuations of the state from which that transition can be
// taken, at once or, where time may pass in the state, after a delay. Such a
// zone comes from the transition's successor (clock guards, updates, target
// invariants) stepped back (System::stepBack) and, where time may pass, its
// past; it may reach outside the state's zone. A transition without
// successor gives none.
//
// Its stages come from the registry: "transition-filter" and "copy-filter"
// (required: Bug otherwise; in a model with priorities the copy stage is the
// priority stage) and "successor-filter". Transitions whose clock guards are
// all trivial are offered first, the later ones ahead of the earlier, then
// the others in their order. Once the sink refuses a zone no further
// transition is offered; the one held in the copy stage is still processed.
// put answers whether the sink accepted every zone. The system comes with
// "verifier:SYSTEM"; every property reaches the stages. Evaluation errors
// propagate, leaving the helper ready for the next state.
#pragma once

#include <vector>

#include "base/ref.h"
#include "dbm/fed.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/component_registry.h"

class DeadlockHelper : public pipeline::CompoundFilter<SymbolicState, dbm::fed_t> {
public:
    explicit DeadlockHelper(ComponentRegistry& registry);

    void setProperty(const char* key, void* value) override;
    bool put(SymbolicState* state) override;

private:
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

    bool recordTransition(TransitionPair* pair);
    bool addEnablingZone(TransitionPair* pair);

    base::Ref<System> system;
    pipeline::Filter<SymbolicState, TransitionPair>* transitionStage;
    PairFilter* copyStage;
    // The state being examined, during put.
    SymbolicState* source = nullptr;
    bool sourceMayDelay = false;
    // The enabled transitions, interned: those with trivial clock guards in
    // the order enabled, the others likewise.
    std::vector<ConstEdgeArray> clockFree;
    std::vector<ConstEdgeArray> clocked;
    bool stop = false;
};
