// SharedStateSet: the state set of the bit-state hashing list, which holds
// only the waiting states. It is a StorageStateSet that is ready at once (its
// storages are built when it is made, and again right after a
// "verifier:REDUCE", which must reach it only while it is empty), and whose
// entries keep their stored zones: every zone and vector a waiting state
// ever held stays stored until the set goes, so freeing an entry costs no
// more than its own memory.
#pragma once

#include "verifier/search/storage_state_set.h"

class SharedStateSet final : public StorageStateSet {
public:
    SharedStateSet();

    StateSet<StateKey>* clone() override;

protected:
    void setReduce(bool value) override;
    void freeEntry(StateEntry* entry) override;
};

SharedStateSet* newSharedStateSet();
