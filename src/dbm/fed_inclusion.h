#pragma once
// Exact inclusion of a matrix in a union of zones. The other exact tests are
// members: dbm_t::isIncludedIn (dbm/dbm.h), fed_t::isIncludedIn and the
// exactRelation family (dbm/fed.h). They answer from the zones alone where
// that decides, and subtract only otherwise.

#include <cstdint>

#include "dbm/bound.h"
#include "dbm/fed.h"

namespace dbm {

// Whether the closed, non-empty matrix m of dimension d lies in the union of
// the federation's zones (of the same dimension). An empty federation holds
// nothing; below two clocks every non-empty zone is the same.
bool matrixIncludedInFederation(const raw_bound_t* m, uint32_t d, const fed_t& federation);

}  // namespace dbm
