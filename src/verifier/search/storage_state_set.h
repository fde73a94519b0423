// StorageStateSet: the state set of the full and compact representations.
// An entry holds the handles of the state's parts in a StatePartsStorage
// (location ids, integer values, meta values, first zone), whose allocator
// also gives the entries; "verifier:REDUCE" true (the compact
// representation, and the default) chooses the compressing storages,
// false the plain ones.
//
// The storages are built by the first start and kept by later ones, so the
// stored states survive from one exploration to the next when the set is
// reused; "verifier:REDUCE" drops them (and every stored state's parts), so
// it must reach the set only while it is empty.
//
// A state is covered by an entry of its discrete state whose zone includes
// its zone, unless it is cheaper (AbstractStateSet::compareWithCost).
// retrieve gives back the locations, values, the zone as the only zone, the
// trace index and mustStore (not the cost, which is a function of the
// state).
#pragma once

#include <cstdint>

#include "verifier/search/abstract_state_set.h"
#include "verifier/search/state_parts_storage.h"

class StorageStateSet : public AbstractStateSet {
public:
    void start() override;
    void setProperty(const char* key, void* value) override;
    void retrieve(StateKey key, SymbolicState* out) override;
    StateSet<StateKey>* clone() override;

protected:
    struct Entry : StateEntry, StoredStateParts {};
    static Entry* entryOf(StateEntry* entry) { return static_cast<Entry*>(entry); }

    StateEntry* newEntry(SymbolicState* state) override;
    void freeEntry(StateEntry* entry) override;
    Comparison compare(StateEntry* entry, SymbolicState* state) override;
    bool covers(StateEntry* entry, SymbolicState* state) override;

    // "verifier:REDUCE": drops the storages (the set must be empty).
    virtual void setReduce(bool value);
    // parts.sameDiscrete, with a match kept for the current lookup.
    bool sameDiscrete(const Entry* entry, const SymbolicState* state);
    // Copies reduce into an empty set of this class.
    StorageStateSet* configure(StorageStateSet* fresh) const;

    StatePartsStorage parts;

private:
    bool reduce = true;
    DiscreteMatch match;
    uint64_t matchLookup = 0;
};

StorageStateSet* newStorageStateSet();
