/*
 * Computes reference answers for unions of zones, each union held as a list of matrices. It
 * converts to and from federations, counts the zones holding a point, and decides inclusion of a
 * zone or union in a union. Inclusion rests on someOutside, which splits z against the complement
 * of each finite bound of every overlapping zone and closes each piece with referenceClosure.
 * randomUnion builds test unions from fresh zones, split pieces, sub-pieces and widened copies,
 * drawn through ZoneSource and side.
 */
#include "union_oracle.h"

#include <algorithm>

#include "fed_samples.h"

namespace dbmtest {

namespace {

// Some point of z (closed, non-empty) lies outside the zones u[i..].
bool someOutside(const Matrix& z, const Union& u, size_t i) {
    // Once every zone has been passed, z still has a point, and that point lies outside them all.
    if (i == u.size()) return true;
    const Matrix& w = u[i];
    Matrix both = z;
    for (size_t k = 0; k < both.d.size(); ++k) both.d[k] = std::min(both.d[k], w.d[k]);
    // A zone disjoint from z removes nothing from it.
    if (isEmptySet(both)) return someOutside(z, u, i + 1);
    // A point of z outside w breaks some finite bound w(a, b). Each such part is z cut by the
    // complement at the transposed entry, and it is checked against the remaining zones.
    for (uint32_t a = 0; a < z.n; ++a) {
        for (uint32_t b = 0; b < z.n; ++b) {
            if (a == b || w(a, b) == dbm::rawInfinity) continue;
            Matrix cut = z;
            cut.lower(b, a, dbm::complement(w(a, b)));
            const auto closed = referenceClosure(cut);
            if (closed && someOutside(*closed, u, i + 1)) return true;
        }
    }
    return false;
}

// z with a random constraint or with its complement, when that leaves a
// point.
std::optional<Matrix> side(const Matrix& z, const dbm::clock_constraint_t& c, bool inside) {
    Matrix m = z;
    if (inside) {
        m.lower(c.i, c.j, c.bound);
    } else {
        m.lower(c.j, c.i, dbm::complement(c.bound));
    }
    return referenceClosure(m);
}

}  // namespace

Union matricesOf(const dbm::fed_t& f) {
    Union u;
    for (const dbm::dbm_t& z : f) u.push_back(matrixOf(z));
    return u;
}

dbm::fed_t fedFrom(uint32_t n, const Union& zones) {
    std::vector<dbm::dbm_t> list;
    for (const Matrix& m : zones) list.push_back(zoneFrom(m));
    return fedOf(n, list);
}

int holdersOf(const Union& u, const Point& q, int64_t scale) {
    int count = 0;
    // Each holding zone adds one, so overlapping zones can count the same point several times.
    for (const Matrix& m : u) count += holds(m, q, scale);
    return count;
}

bool zoneInUnion(const Matrix& z, const Union& u) {
    return !someOutside(z, u, 0);
}

bool unionInUnion(const Union& a, const Union& b) {
    for (const Matrix& z : a) {
        if (!zoneInUnion(z, b)) return false;
    }
    return true;
}

Union randomUnion(ZoneSource& source, uint32_t n, uint32_t most) {
    Union u;
    // The count lies between 1 and most. Case 0 is forced while u is empty, so the first member is
    // always a fresh zone.
    const uint32_t count = static_cast<uint32_t>(source.uniform(1, static_cast<int32_t>(most)));
    while (u.size() < count) {
        const dbm::clock_constraint_t c = source.constraint(n);
        switch (u.empty() ? 0 : source.uniform(0, 3)) {
            case 0:
                u.push_back(source.zone(n));
                break;
            case 1: {
                // A zone in two pieces, which together are convex again.
                const Matrix z = source.zone(n);
                for (bool inside : {true, false}) {
                    if (auto piece = side(z, c, inside)) u.push_back(*piece);
                }
                break;
            }
            case 2:
                // This adds a sub-zone of an existing member, or nothing when the cut leaves no
                // point.
                if (auto piece = side(u[source.uniform(0, u.size() - 1)], c, true)) {
                    u.push_back(*piece);
                }
                break;
            default: {
                Matrix wider = u[source.uniform(0, u.size() - 1)];
                // Every upper bound (i, 0) becomes infinite. Widening a non-empty zone keeps a
                // point, so the closure has a value.
                for (uint32_t i = 1; i < n; ++i) wider(i, 0) = dbm::rawInfinity;
                u.push_back(*referenceClosure(wider));
            }
        }
    }
    // Case 1 can push two pieces, overshooting count by one, so the list is trimmed back to count.
    u.erase(u.begin() + count, u.end());
    return u;
}

}  // namespace dbmtest
