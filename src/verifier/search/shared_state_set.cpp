/*
 * Builds the storages at construction and rebuilds them after a reduce change; clone passes a new
 * set through configure, and freeing an entry only returns its memory to parts.
 */
#include "verifier/search/shared_state_set.h"

SharedStateSet::SharedStateSet() {
    StorageStateSet::start();
}

void SharedStateSet::setReduce(bool value) {
    StorageStateSet::setReduce(value);
    StorageStateSet::start();
}

StateSet<StateKey>* SharedStateSet::clone() {
    return configure(new SharedStateSet);
}

void SharedStateSet::freeEntry(StateEntry* entry) {
    parts.deallocate(entryOf(entry));
}

SharedStateSet* newSharedStateSet() {
    return new SharedStateSet;
}
