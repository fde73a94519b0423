// Exact inclusion and relations of zones, matrices and federations.

#include "dbm/fed_inclusion.h"

#include "dbm/matrix_query.h"

namespace dbm {

bool matrixIncludedInFederation(const raw_bound_t* m, uint32_t d, const fed_t& federation) {
    if (federation.isEmpty()) return false;
    if (d <= 1 || matrix::includedIn(m, federation.firstZone().matrix(), d)) return true;
    if (federation.size() == 1) return false;
    fed_t rest(d);
    rest.assignMatrix(m);
    rest.subtract(federation);
    return rest.isEmpty();
}

bool dbm_t::isIncludedIn(const fed_t& federation) const {
    if (isEmpty()) return true;
    if (federation.isEmpty()) return false;
    const uint32_t d = getDimension();
    if (matrix::includedIn(matrix(), federation.firstZone().matrix(), d)) return true;
    if (federation.size() == 1) return false;
    fed_t rest(d);
    rest.assignZone(*this);
    rest.subtract(federation);
    return rest.isEmpty();
}

bool fed_t::isIncludedIn(const fed_t& other) const {
    if (isEmpty() || record_ == other.record_) return true;
    if (other.isEmpty()) return false;
    if (size() == 1) return firstZone().isIncludedIn(other);
    if ((relationWithMatrix(other.firstZone().matrix(), getDimension()) & Subset) != 0) {
        return true;
    }
    if (other.size() == 1) return false;
    fed_t rest = *this;
    rest.subtract(other);
    return rest.isEmpty();
}

relation_t fed_t::exactRelation(const fed_t& other) const {
    if (record_ == other.record_) return Equal;
    if (getDimension() != other.getDimension()) return Different;
    return static_cast<relation_t>((isIncludedIn(other) ? Subset : Different) |
                                   (other.isIncludedIn(*this) ? Superset : Different));
}

relation_t fed_t::exactRelationWithMatrix(const raw_bound_t* m, uint32_t d) const {
    if (d != getDimension()) return Different;
    return static_cast<relation_t>(
        (isInsideMatrix(m) ? Subset : Different) |
        (matrixIncludedInFederation(m, d, *this) ? Superset : Different));
}

relation_t fed_t::exactRelationWithZone(const dbm_t& zone) const {
    if (zone.getDimension() != getDimension()) return Different;
    return static_cast<relation_t>((isInsideZone(zone) ? Subset : Different) |
                                   (zone.isIncludedIn(*this) ? Superset : Different));
}

}  // namespace dbm
