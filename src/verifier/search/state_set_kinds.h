// The state set of a passed/waiting list's set kind: 0 a StorageStateSet, 1
// a ConvexHullStateSet, null for any other kind. The caller owns the set.
#pragma once

#include <cstdint>

#include "verifier/search/convex_hull_state_set.h"
#include "verifier/search/storage_state_set.h"

inline StateSet<StateKey>* newStateSetOfKind(int32_t setKind) {
    switch (setKind) {
        case 0:
            return newStorageStateSet();
        case 1:
            return newConvexHullStateSet();
        default:
            return nullptr;
    }
}
