/*
 * Passes on only the successors that the owned state set does not cover, and adds states straight
 * to the set. The factories wrap a new storage set or a new convex-hull set.
 */
#include "verifier/search/simple_passed_list.h"

#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/search/convex_hull_state_set.h"
#include "verifier/search/storage_state_set.h"

bool SimplePassedList::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    if (stateSet->contains(owned.get())) return false;
    // Kept only once the state is known to be new, so a covered state stays with the guard.
    owned.keep();
    sink->put(pair);
    return true;
}

int32_t SimplePassedList::add(SymbolicState* state) {
    StateKey key = nullptr;
    return stateSet->add(state, false, key, false);
}

PassedList* newStoragePassedList() {
    return new SimplePassedList(newStorageStateSet());
}

PassedList* newConvexHullPassedList() {
    return new SimplePassedList(newConvexHullStateSet());
}
