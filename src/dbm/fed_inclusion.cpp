// Exact inclusion and relations of zones, matrices and federations.

#include "dbm/fed_inclusion.h"

#include "dbm/matrix_query.h"

namespace dbm {

namespace {

// The zone m lies in the union: where the first zone alone does not decide,
// what is left of alone() (a federation holding just the zone) after
// subtracting the union must be empty.
template <typename Alone>
bool includedInUnion(const raw_bound_t* m, uint32_t d, const fed_t& federation, Alone alone) {
    // The zone m is non-empty, so no union of zero zones can hold it.
    if (federation.isEmpty()) return false;
    // Below two clocks any non-empty zone equals m, so the first zone decides; otherwise a first
    // zone containing m settles it without subtracting.
    if (d <= 1 || matrix::includedIn(m, federation.firstZone().matrix(), d)) return true;
    // The only zone was just tested, so nothing else can cover m.
    if (federation.size() == 1) return false;
    // alone() runs only here, so the one-zone federation is built only when the zones alone leave
    // the answer open.
    fed_t rest = alone();
    rest.subtract(federation);
    return rest.isEmpty();
}

}  // namespace

bool matrixIncludedInFederation(const raw_bound_t* m, uint32_t d, const fed_t& federation) {
    return includedInUnion(m, d, federation, [m, d] {
        fed_t copy(d);
        copy.assignMatrix(m);
        return copy;
    });
}

bool dbm_t::isIncludedIn(const fed_t& federation) const {
    // An empty zone lies in every federation, even an empty one, which includedInUnion would
    // reject.
    if (isEmpty()) return true;
    const uint32_t d = getDimension();
    return includedInUnion(matrix(), d, federation, [this, d] {
        fed_t shared(d);
        shared.assignZone(*this);
        return shared;
    });
}

bool fed_t::isIncludedIn(const fed_t& other) const {
    if (isEmpty() || record_ == other.record_) return true;
    if (other.isEmpty()) return false;
    if (size() == 1) return firstZone().isIncludedIn(other);
    // The Subset bit of relationWithMatrix means that every zone here lies in the other's first
    // zone.
    if ((relationWithMatrix(other.firstZone().matrix(), getDimension()) & Subset) != 0) {
        return true;
    }
    if (other.size() == 1) return false;
    // Subtracting the other from a copy leaves nothing only when each point here lies in some zone
    // of the other.
    fed_t rest = *this;
    rest.subtract(other);
    return rest.isEmpty();
}

relation_t fed_t::exactRelation(const fed_t& other) const {
    if (record_ == other.record_) return Equal;
    if (getDimension() != other.getDimension()) return Different;
    // Each direction is an exact test, so each bit holds even where the zones cover the other only
    // together.
    return static_cast<relation_t>((isIncludedIn(other) ? Subset : Different) |
                                   (other.isIncludedIn(*this) ? Superset : Different));
}

relation_t fed_t::exactRelationWithMatrix(const raw_bound_t* m, uint32_t d) const {
    if (d != getDimension()) return Different;
    // Subset needs no subtraction: the union lies in the convex matrix m exactly when each of its
    // zones does.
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
