#pragma once
// Subtraction of zones and matrices as node lists and federations, and the
// removal of inclusions between two lists. The fed_t members built on them
// (subtractMatrix, subtractZone, subtract) are declared in dbm/fed.h.
//
// The difference of two zones is cut into disjoint zones (dbm/detail/zone_cutter.h);
// their order follows the cut and reaches the federation order. Matrices are
// closed and non-empty, of the given dimension d, and a matrix must outlive
// the call.

#include <cstdint>

#include "dbm/bound.h"
#include "dbm/dbm.h"
#include "dbm/detail/zone_list.h"
#include "dbm/fed.h"

namespace dbm {

// The zone of the node (non-empty) minus the matrix b of its dimension, as
// disjoint pieces, each pushed at the front (the rest of the zone, when it is
// a piece, ends first). The node becomes one of the pieces or goes back to
// the pool, and so do the pieces when a piece would need a bound out of
// range (BoundOutOfRange). graph: b's minimal graph with the implied lower
// bounds unmarked, and its count of marks.
zone_list_t splitSubtract(fed_node_t* node, const raw_bound_t* b, const uint32_t* graph,
                          uint32_t count);

// A new federation holding the zone minus m: empty for an empty zone or below
// two clocks, the zone itself (shared) when the two do not overlap.
fed_t subtractFromZone(const dbm_t& zone, const raw_bound_t* m, uint32_t d);
// The same for a matrix a, copied into a new zone.
fed_t subtractMatrices(const raw_bound_t* a, const raw_bound_t* b, uint32_t d);

// Removes from each list the zones that a zone of the other contains; of two
// equal zones the one in a goes.
void removeIncludedBetween(zone_list_t& a, zone_list_t& b);

}  // namespace dbm
