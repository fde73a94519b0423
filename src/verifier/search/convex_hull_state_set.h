// ConvexHullStateSet: a StorageStateSet that keeps one zone per discrete
// state, the convex hull of every zone reached with it: an
// over-approximation of the state space. Costs play no part.
//
// In add, a state with the discrete part of an entry is covered when the
// entry's zone includes its zone; otherwise the entry absorbs it: the
// entry's zone becomes the state's zone when that includes it, or else the
// hull of both, which then also becomes the state's only zone. add then
// answers the entry's key (locked again for a caller that asks, so that the
// enlarged entry is explored again). contains answers whether an entry's
// zone includes the state's; where it does not, the state's zone grows to
// the hull with the entry's, which stays as it was. Its zone storage always
// compares exactly.
#pragma once

#include "verifier/search/storage_state_set.h"

class ConvexHullStateSet final : public StorageStateSet {
public:
    void start() override;
    StateSet<StateKey>* clone() override;

protected:
    Comparison compare(StateEntry* entry, SymbolicState* state) override;
    bool covers(StateEntry* entry, SymbolicState* state) override;

private:
    // The entry's zone becomes the state's first zone.
    void replaceZone(Entry* entry, const SymbolicState* state);
};

ConvexHullStateSet* newConvexHullStateSet();
