/*
 * Lets time pass when mayDelay allows it, then applies the invariants; a state they empty goes
 * back to its pool through the guard.
 */
#include "verifier/search/delay_filter.h"

#include "verifier/model/pooled_state_guard.h"

bool DelayFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    if (state->mayDelay()) state->delay();
    if (!state->applyInvariants()) return false;
    owned.keep();
    return sink->put(pair);
}

pipeline::Connectable* createDelayFilter() {
    return new DelayFilter();
}
