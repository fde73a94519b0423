#pragma once
// Changing the set of clocks of a matrix (layout as in dbm/matrix_closure.h).
// Clock sets are bit tables of `words` words (dbm/clock_set.h); clock 0 belongs
// to every set. A clock's index in a matrix is its rank in the set. Clocks that
// only the new set holds come out unconstrained (>= 0); clocks that only the
// old set holds are dropped.

#include <cstdint>

#include "dbm/bound.h"

namespace dbm::matrix {

// For every clock c of the new set: clockTable[c] = its new index and
// newToOld[new index] = its old index, or -1 when the old set lacks it. Other
// entries are not written. Returns the new dimension. At least one word is
// scanned, so words must be at least 1.
uint32_t mapClocks(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                   uint32_t* clockTable, int32_t* newToOld);
// Writes into destination (newN*newN) the closed zone of source (oldN*oldN)
// over the clocks that newToOld lists.
void copyMapped(raw_bound_t* destination, const raw_bound_t* source, uint32_t newN, uint32_t oldN,
                const int32_t* newToOld);
// mapClocks then copyMapped; returns the new dimension.
uint32_t resizeClocks(const raw_bound_t* source, raw_bound_t* destination, uint32_t oldN,
                      const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                      uint32_t* clockTable);

}  // namespace dbm::matrix
