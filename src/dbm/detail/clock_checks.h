#pragma once
// Clock arguments against a dimension, for the debug-build assertions at the
// entries of the zone and federation operations.

#include <cstdint>

#include "dbm/bound.h"

namespace dbm {

// Both clocks of every constraint, read through table when it is not null,
// lie below the dimension.
inline bool constraintsWithin(uint32_t dimension, const clock_constraint_t* constraints, uint32_t n,
                              const uint32_t* table = nullptr) {
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t i = constraints[k].i, j = constraints[k].j;
        if (table != nullptr) {
            i = table[i];
            j = table[j];
        }
        if (i >= dimension || j >= dimension) return false;
    }
    return true;
}

// Every entry of a map from n new clocks to old ones is -1 (a new clock) or
// an old clock below the old dimension.
inline bool clockMapWithin(uint32_t oldDimension, const int32_t* newToOld, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) {
        if (newToOld[k] < -1 || newToOld[k] >= static_cast<int64_t>(oldDimension)) return false;
    }
    return true;
}

}  // namespace dbm
