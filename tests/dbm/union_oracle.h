#pragma once
// An independent reference for unions of zones: exact inclusion of a zone in
// a union, found by looking for a point of the zone outside every zone of the
// union (the zone cut by the complement of one bound of each, closed by the
// oracle's closure), and random unions whose zones touch, overlap, contain
// each other or split one zone in two, so that merges and inclusions happen.

#include <vector>

#include "dbm/fed.h"
#include "zone_oracle.h"

namespace dbmtest {

using Union = std::vector<Matrix>;

Union matricesOf(const dbm::fed_t& f);
// A federation listing the zones in this order.
dbm::fed_t fedFrom(uint32_t n, const Union& zones);

// How many zones of the union hold the point (in units of 1/scale).
int holdersOf(const Union& u, const Point& q, int64_t scale);

bool zoneInUnion(const Matrix& z, const Union& u);
bool unionInUnion(const Union& a, const Union& b);
inline bool sameSet(const Union& a, const Union& b) {
    return unionInUnion(a, b) && unionInUnion(b, a);
}

// One to `most` zones: random ones, pieces of one zone split along a
// constraint, and zones within or around earlier ones.
Union randomUnion(ZoneSource& source, uint32_t n, uint32_t most);

}  // namespace dbmtest
