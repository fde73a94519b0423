#pragma once
// The steps of the split extrapolation (fed_t::splitExtrapolate, dbm/fed.h):
// every zone is split so that it lies on one side of each difference
// constraint of the model, each side is recorded, the zone is extrapolated,
// and the recorded sides are applied again, so that no zone is carried
// across a constraint.

#include "dbm/bound.h"
#include "dbm/detail/fed_record.h"

namespace dbm {

// The constraint when some valuation of the node's zone satisfies it, else
// its complement (j, i, 1 - c); an empty zone gives the complement.
clock_constraint_t sideOfConstraint(const fed_node_t* node, const clock_constraint_t& constraint);
// Constrains the node's zone by the constraint, unless the zone is empty.
void reapplyConstraint(fed_node_t* node, const clock_constraint_t& constraint);

}  // namespace dbm
