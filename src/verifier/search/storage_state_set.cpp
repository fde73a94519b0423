/*
 * Stores states as handles into a StatePartsStorage, which also allocates the entries. compare and
 * covers test the discrete parts first and only then weigh the zones through the base class's cost
 * rules. The reduce setting picks the storage kind and may change only while the set is empty;
 * clone carries it over.
 */
#include "verifier/search/storage_state_set.h"

#include <cassert>

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

void StorageStateSet::start() {
    parts.build(reduce);
}

void StorageStateSet::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::reduce) setReduce(*static_cast<const bool*>(value));
    // Every key, this one included, still reaches the base class.
    AbstractStateSet::setProperty(key, value);
}

void StorageStateSet::setReduce(bool value) {
    // Dropping the storages discards the parts of every stored state, so no entry may exist yet.
    assert(size() == 0);
    reduce = value;
    parts.drop();
}

void StorageStateSet::retrieve(StateKey key, SymbolicState* out) {
    const Entry* entry = entryOf(resolve(key));
    parts.restore(*entry, *out);
    // The base class fills in what recordState saved when the entry was made.
    restoreState(entry, out);
}

StateSet<StateKey>* StorageStateSet::clone() {
    return configure(new StorageStateSet);
}

StateEntry* StorageStateSet::newEntry(SymbolicState* state) {
    Entry* entry = parts.newEntry<Entry>(*state);
    recordState(entry, state);
    return entry;
}

void StorageStateSet::freeEntry(StateEntry* entry) {
    parts.freeEntry(entryOf(entry));
}

AbstractStateSet::Comparison StorageStateSet::compare(StateEntry* stateEntry,
                                                      SymbolicState* state) {
    Entry* entry = entryOf(stateEntry);
    // The zone loads while the discrete parts are compared.
    __builtin_prefetch(entry->zone);
    if (!sameDiscrete(entry, state)) return unrelated;
    return compareWithCost(entry, state, parts.looseRelation(*entry, *state),
                           [&] { return parts.relation(*entry, *state); });
}

bool StorageStateSet::covers(StateEntry* stateEntry, SymbolicState* state) {
    const Entry* entry = entryOf(stateEntry);
    return sameDiscrete(entry, state) &&
           coversWithCost(entry, state, parts.included(*entry, *state));
}

bool StorageStateSet::sameDiscrete(const Entry* entry, const SymbolicState* state) {
    // The cached match holds for one lookup() value only; a new value clears it.
    if (matchLookup != lookup()) {
        match = {};
        matchLookup = lookup();
    }
    return parts.sameDiscrete(*entry, *state, match);
}

StorageStateSet* StorageStateSet::configure(StorageStateSet* fresh) const {
    fresh->setReduce(reduce);
    return fresh;
}

StorageStateSet* newStorageStateSet() {
    return new StorageStateSet;
}
