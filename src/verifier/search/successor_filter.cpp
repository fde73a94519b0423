/*
 * Turns each owned transition pair into its successor in place and marks whether it must be
 * stored. Until keep hands the state to the sink, the pool guard returns it on an early false or
 * an exception.
 */
#include "verifier/search/successor_filter.h"

#include "verifier/model/edge.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"

void SuccessorFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::spaceOpt) reductionLevel = *static_cast<const int32_t*>(value);
}

bool SuccessorFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    Edge* const* edges = pair->second.get();
    for (Edge* const* edge = edges; *edge != nullptr; ++edge) {
        // Every guard is checked before any location moves.
        if (!(*edge)->evaluateClockGuard(state)) return false;
    }
    for (Edge* const* edge = edges; *edge != nullptr; ++edge) {
        state->setLocation((*edge)->getProcess()->index, (*edge)->target);
    }
    state->getSystem()->applyUpdates(state, edges);

    bool store = true;
    if (reductionLevel == 1) {
        // Example: at level 1, a committed successor whose edges' processes reach no loop entry
        // gets mustStore 0.
        store = !state->isCommitted() || !state->bypassesLoopEntries(pair->second);
    } else if (reductionLevel != 0) {
        store = !state->bypassesLoopEntries(pair->second);
    }
    state->mustStore = store ? 1 : 0;
    owned.keep();
    return sink->put(pair);
}

pipeline::Connectable* createSuccessorFilter() {
    return new SuccessorFilter();
}
