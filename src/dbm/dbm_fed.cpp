// Zones against federations: overlap and convex hull.

#include "dbm/dbm.h"
#include "dbm/fed.h"

namespace dbm {

bool dbm_t::intersectsFederation(const fed_t& federation) const {
    return !isEmpty() && federation.intersectsZone(*this);
}

void dbm_t::convexUnionWithFederation(const fed_t& federation) {
    for (const dbm_t& zone : federation) convexUnionWith(zone);
}

}  // namespace dbm
