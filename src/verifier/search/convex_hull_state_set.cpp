/*
 * Keeps, for each discrete state, one zone that grows into the hull of the zones it meets. compare
 * and covers look only at entries with the state's discrete part. compare may widen the state to
 * the hull and then makes the state's zone the entry's zone. covers widens only the state, never
 * the entry.
 */
#include "verifier/search/convex_hull_state_set.h"

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

void ConvexHullStateSet::start() {
    StorageStateSet::start();
    bool exact = true;
    // Exact comparison lets relation tell Equal from Subset here.
    parts.zones().setProperty(pipeline::keys::exactRelation, &exact);
}

StateSet<StateKey>* ConvexHullStateSet::clone() {
    return configure(new ConvexHullStateSet);
}

AbstractStateSet::Comparison ConvexHullStateSet::compare(StateEntry* stateEntry,
                                                         SymbolicState* state) {
    Entry* entry = entryOf(stateEntry);
    if (!sameDiscrete(entry, state)) return unrelated;
    // With Subset or Equal, the entry already includes the state. With Different, neither includes
    // the other, so the state's zone becomes the hull. Otherwise (Superset) the state's zone
    // already includes the entry's and is stored as it is.
    switch (parts.looseRelation(*entry, *state)) {
        case dbm::Subset:
        case dbm::Equal:
            return covering;
        case dbm::Different:
            parts.hullInto(*state, *entry);
            break;
        default:
            break;
    }
    replaceZone(entry, state);
    return absorbed;
}

bool ConvexHullStateSet::covers(StateEntry* stateEntry, SymbolicState* state) {
    const Entry* entry = entryOf(stateEntry);
    if (!sameDiscrete(entry, state)) return false;
    if (parts.included(*entry, *state)) return true;
    // Only the state grows here; the entry keeps its stored zone.
    if (parts.relation(*entry, *state) == dbm::Different) parts.hullInto(*state, *entry);
    return false;
}

void ConvexHullStateSet::replaceZone(Entry* entry, const SymbolicState* state) {
    // The new zone is stored before the old one is released.
    const uint32_t* stored = parts.storeZone(*state);
    parts.zones().release(entry->zone);
    entry->zone = stored;
}

ConvexHullStateSet* newConvexHullStateSet() {
    return new ConvexHullStateSet;
}
