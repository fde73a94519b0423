/*
 * Implements the one-step-late hand-off: a transition waits until the next pair shows whether
 * another clone is needed, and the closing pair gives its own state to the last transition.
 */
#include "verifier/search/lazy_copy_filter.h"

#include "verifier/model/symbolic_state.h"

bool LazyCopyFilter::put(TransitionPair* pair) {
    SymbolicState* state = pair->first;
    const bool holding = heldTransition[0] != nullptr;
    if (pair->second[0] != nullptr) {
        if (holding) {
            TransitionPair copy(state->clone(), heldTransition);
            sink->put(&copy);
        }
        heldTransition = ConstEdgeArray::intern(pair->second.get());
    } else if (holding) {
        // The last held transition takes the state itself, so it needs no clone.
        TransitionPair last(state, heldTransition);
        heldTransition = ConstEdgeArray::empty;
        sink->put(&last);
    } else {
        state->release();
    }
    return true;
}

pipeline::Connectable* createLazyCopyFilter() {
    return new LazyCopyFilter();
}
