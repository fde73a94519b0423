#pragma once
// The merge reduction of a zone list: fewer zones for the same set. The other
// reductions (removeRedundantZones, reduceByHullComplement, mergeByHulls,
// reduceByGroups) and the operations that end with this one (intersectWith,
// splitExtrapolate) are fed_t members (dbm/fed.h).

#include <cstdint>

#include "dbm/detail/zone_list.h"

namespace dbm {

// Removes every zone included in another one (of two equal zones the
// earlier) and merges pairs whose union is convex, a merged zone taking the
// first one's place. Only pairs that no gap separates and that have equal
// bounds on at least d - 2 clock pairs are tried, each by subtracting both
// from their convex hull. The first `skip` pairs of the walk (A with
// each later B, A in list order) are passed over. d: the zones' dimension.
void mergeReduce(zone_list_t& list, uint32_t d, uint32_t skip);
// The same on the list of a private record, which keeps the result.
void mergeReduce(fed_record_t* record, uint32_t skip = 0);

}  // namespace dbm
