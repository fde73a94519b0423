/*
 * Builds one random test sample from a ZoneSource. Every field is drawn in a fixed order, so a
 * seed reproduces the same sequence of samples.
 */
#include "zone_samples.h"

#include <utility>

namespace dbmtest {

Sample makeSample(ZoneSource& source, uint32_t n) {
    // A braced initialiser evaluates its elements left to right, so the draws happen in member
    // order.
    Sample s{source.zone(n),  Matrix(n),       source.constraints(n), {}, {},
             source.clock(n), source.clock(n), source.uniform(0, 2)};
    // Case 2 falls back to zone itself when the extra constraint empties it. The default case
    // drops the upper bounds of all clocks, giving a superset that is non-empty because zone is.
    switch (source.uniform(0, 3)) {
        case 0:
            s.other = source.zone(n);
            break;
        case 1:
            s.other = s.zone;
            break;
        case 2: {
            Matrix m = s.zone;
            dbm::clock_constraint_t c = source.constraint(n);
            m.lower(c.i, c.j, c.bound);
            s.other = referenceClosure(m).value_or(s.zone);
            break;
        }
        default: {
            Matrix m = s.zone;
            for (uint32_t i = 1; i < n; ++i) m(i, 0) = dbm::rawInfinity;
            s.other = *referenceClosure(m);
        }
    }
    for (int32_t k = source.uniform(0, 3); k > 0; --k)
        s.constraints.push_back(source.constraint(n));
    for (uint32_t c = 0; c < n; ++c) s.renaming.push_back(c);
    // Shuffles positions 1..n-1 by swapping each position c, from n-1 down to 2, with a position
    // drawn from 1..c. renaming[0] stays 0.
    for (uint32_t c = n - 1; c > 1; --c) std::swap(s.renaming[c], s.renaming[source.clock(c + 1)]);
    return s;
}

}  // namespace dbmtest
