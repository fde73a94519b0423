// Federations: hash, relations, inclusion and overlap tests, points, delays,
// valuation and text.

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "base/hash.h"
#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/fed.h"
#include "dbm/matrix_query.h"

namespace dbm {

namespace {

// Whether some zone of the federation satisfies pred.
template <typename Pred>
bool someZone(const fed_t& f, Pred pred) {
    return std::any_of(f.begin(), f.end(), pred);
}

// On an empty federation this is true, so isInsideMatrix holds for empty federations.
template <typename Pred>
bool everyZone(const fed_t& f, Pred pred) {
    return std::all_of(f.begin(), f.end(), pred);
}

// How far all clocks can go back together from a point of the zone: up to
// the nearest lower bound, and whether that bound is strict.
struct Room {
    double time;
    bool strict;
};

// zone(0, i) bounds clock i from below, and the room is the point's distance to that bound. With
// point[0] 0, point[1] 5 and a bound value of -2 there, t is 5 - 0 - 2 = 3. Among equal distances,
// a strict bound marks the room strict.
Room roomBelow(const dbm_t& zone, const double* point, uint32_t d) {
    Room room{DBL_MAX, false};
    for (uint32_t i = 1; i < d; ++i) {
        const raw_bound_t b = zone(0, i);
        const double t = point[i] - point[0] + boundValue(b);
        if (t < room.time) {
            room = {t, isStrict(b)};
        } else if (t == room.time && isStrict(b)) {
            room.strict = true;
        }
    }
    // The point may lie within the tolerance of membership below a bound.
    room.time = std::max(room.time, 0.0);
    return room;
}

}  // namespace

uint32_t fed_t::hash(uint32_t seed) const {
    const uint32_t words = getDimension() * getDimension();
    // Each zone's matrix is hashed alone and the hashes are sorted, so the result does not depend
    // on the order of the zones.
    base::ScratchWords<32> hashes(size());
    uint32_t n = 0;
    for (const dbm_t& z : *this) hashes[n++] = base::hashWords(z.matrix(), words, words);
    base::sortWords(hashes.data(), n);
    return base::hashWords(hashes.data(), n, seed);
}

relation_t fed_t::relationWithMatrix(const raw_bound_t* m, uint32_t d) const {
    assert(d == getDimension());
    // superset gains its bit once any zone contains m, while subset keeps its bit only while every
    // zone lies in m. An empty federation therefore gives Subset.
    uint32_t superset = Different, subset = Subset;
    for (const dbm_t& z : *this) {
        const relation_t r = matrix::compare(z.matrix(), m, d);
        superset |= r & Superset;
        subset &= r;
        // Once both are decided, no later zone can change the answer.
        if (superset != Different && subset == Different) break;
    }
    return static_cast<relation_t>(superset | subset);
}

relation_t fed_t::relationToMatrix(const raw_bound_t* m, uint32_t d) const {
    if (d != getDimension()) return Different;
    return isEmpty() ? Subset : relationWithMatrix(m, d);
}

relation_t fed_t::relationToZone(const dbm_t& zone) const {
    const uint32_t d = getDimension();
    if (zone.getDimension() != d) return Different;
    // Two empty operands are Equal, and an empty one lies in anything.
    if (isEmpty()) return zone.isEmpty() ? Equal : Subset;
    if (zone.isEmpty()) return Superset;
    return relationWithMatrix(zone.matrix(), d);
}

relation_t fed_t::relation(const fed_t& other) const {
    if (record_ == other.record_) return Equal;
    const uint32_t d = getDimension();
    if (other.getDimension() != d) return Different;
    if (isEmpty()) return other.isEmpty() ? Equal : Subset;
    if (other.isEmpty()) return Superset;
    // A single zone in the other reduces this to the same per-zone test as with a matrix.
    if (other.size() == 1) return relationWithMatrix(other.firstZone().matrix(), d);

    // Word k gathers bit Subset for zone k here (it lies in some zone of the
    // other) and bit Superset for zone k of the other (some zone here
    // contains it).
    const uint32_t words = std::max(size(), other.size());
    // With 2 zones here and 3 in the other, 3 words are used: words 0 and 1 carry Subset bits for
    // this side, and words 0 to 2 carry Superset bits for the other.
    base::ScratchWords<64> found(words);
    base::fillWords(found.data(), words, 0u);
    uint32_t k = 0;
    for (const dbm_t& a : *this) {
        uint32_t m = 0;
        for (const dbm_t& b : other) {
            // A comparison is skipped only when both bits it could set are already known.
            if ((found[k] & Subset) == 0 || (found[m] & Superset) == 0) {
                const uint32_t r = matrix::compare(a.matrix(), b.matrix(), d);
                found[k] |= r & Subset;
                found[m] |= r & Superset;
            }
            ++m;
        }
        ++k;
    }
    uint32_t subset = Subset;
    // Subset survives only if every zone here found a containing zone, and the loop stops once it
    // is cleared.
    for (k = 0; k < size() && subset != 0; ++k) subset &= found[k];
    uint32_t superset = Superset;
    for (k = 0; k < other.size() && superset != 0; ++k) superset &= found[k];
    return static_cast<relation_t>(subset | superset);
}

bool fed_t::satisfies(uint32_t i, uint32_t j, raw_bound_t c) const {
    assert(i < getDimension() && j < getDimension());
    // True when some zone has a point meeting the bound c between clocks i and j: either its own
    // bound is already within c, or its opposite bound z(j,i) still lets such a point exist.
    return someZone(*this, [=](const dbm_t& z) {
        // In 64 bits: c may be any word.
        return c >= z(i, j) || int64_t{1} - c < z(j, i);
    });
}

bool fed_t::intersects(const fed_t& other) const {
    // The same record means the same zones, and these meet each other exactly when there is any.
    if (record_ == other.record_) return !isEmpty();
    if (other.isEmpty()) return false;
    const uint32_t d = getDimension();
    // The other's matrices are gathered once, so each zone here is tested against the array rather
    // than walking the other's list again.
    base::ScratchArray<const raw_bound_t*, 32> matrices(other.size());
    uint32_t n = 0;
    for (const dbm_t& b : other) matrices[n++] = b.matrix();
    return someZone(*this, [&](const dbm_t& a) {
        return std::any_of(matrices.data(), matrices.data() + n, [&](const raw_bound_t* m) {
            return matrix::overlaps(a.matrix(), m, d);
        });
    });
}

bool fed_t::intersectsMatrix(const raw_bound_t* m) const {
    const uint32_t d = getDimension();
    return someZone(*this, [=](const dbm_t& z) { return matrix::overlaps(z.matrix(), m, d); });
}

bool fed_t::intersectsZone(const dbm_t& zone) const {
    return !zone.isEmpty() && intersectsMatrix(zone.matrix());
}

bool fed_t::isUnbounded() const {
    const uint32_t d = getDimension();
    return someZone(*this,
                    [=](const dbm_t& z) { return matrix::noClockBoundedAbove(z.matrix(), d); });
}

bool fed_t::hasZoneContaining(const dbm_t& zone) const {
    // The empty zone counts as held by any federation.
    return zone.isEmpty() || hasZoneContainingMatrix(zone.matrix());
}

bool fed_t::hasZoneContainingMatrix(const raw_bound_t* m) const {
    const uint32_t d = getDimension();
    return someZone(*this, [=](const dbm_t& z) { return matrix::includedIn(m, z.matrix(), d); });
}

bool fed_t::isInsideZone(const dbm_t& zone) const {
    // An empty federation lies in any zone, and a non-empty one never lies in an empty zone.
    if (isEmpty()) return true;
    return !zone.isEmpty() && isInsideMatrix(zone.matrix());
}

bool fed_t::isInsideMatrix(const raw_bound_t* m) const {
    const uint32_t d = getDimension();
    return everyZone(*this, [=](const dbm_t& z) { return matrix::includedIn(z.matrix(), m, d); });
}

bool fed_t::hasEqualZone(const dbm_t& zone) const {
    if (zone.getDimension() != getDimension()) return false;
    // Dimensions must match, but then an empty zone counts as present even in an empty federation.
    return zone.isEmpty() || someZone(*this, [&](const dbm_t& z) { return z.equals(zone); });
}

bool fed_t::hasEqualMatrix(const raw_bound_t* m, uint32_t d) const {
    return d == getDimension() &&
           someZone(*this, [=](const dbm_t& z) { return z.equalsMatrix(m); });
}

bool fed_t::holdsZoneHandle(const dbm_t& zone) const {
    return someZone(*this, [&](const dbm_t& z) { return z.isSameHandle(zone); });
}

bool fed_t::hasEmptyZone() const {
    return someZone(*this, [](const dbm_t& z) { return z.isEmpty(); });
}

bool fed_t::hasZoneWithZeroLowerBounds() const {
    return someZone(*this, [](const dbm_t& z) { return z.hasZeroLowerBounds(); });
}

int32_t fed_t::maxUpperMinusDifference(uint32_t k) const {
    assert(k < getDimension());
    if (isEmpty()) return -infinityValue;
    bool found = false;
    // Zones answering infinityValue or more are skipped: with 3, infinity and 7 the answer is 7.
    // If every zone is skipped, the answer is infinityValue, and an empty federation gives
    // -infinityValue.
    int32_t largest = infinityValue;
    for (const dbm_t& z : *this) {
        const int32_t v = z.maxUpperMinusDifference(k);
        if (v >= infinityValue) continue;
        largest = found ? std::max(largest, v) : v;
        found = true;
    }
    return largest;
}

bool fed_t::containsIntPoint(const int32_t* values, uint32_t d) const {
    return someZone(*this, [=](const dbm_t& z) { return z.containsIntArray(values, d); });
}

bool fed_t::containsRealPoint(const double* values, uint32_t d) const {
    return someZone(*this, [=](const dbm_t& z) { return z.containsRealArray(values, d); });
}

bool fed_t::delayToEnter(const double* values, uint32_t d, double& delay) const {
    // delay starts at DBL_MAX, which remains and makes the answer false when no zone can be
    // entered.
    delay = DBL_MAX;
    if (isEmpty()) return false;
    // With one dimension there are no clocks, so any non-empty federation is entered at once.
    if (getDimension() == 1) {
        delay = 0;
        return true;
    }
    for (const dbm_t& z : *this) {
        double zoneDelay;
        if (z.delayToEnter(values, d, zoneDelay) && zoneDelay < delay) {
            delay = zoneDelay;
            // Close enough to entering at once: no zone can do much better.
            if (delay < 0.001) break;
        }
    }
    return delay < DBL_MAX;
}

// Walks back in time from the point: it moves all clocks down by the room its zone leaves, then
// continues in an unvisited zone that holds the new point and still has room, summing the
// distances.
double fed_t::maxBackwardDelay(const double* values, uint32_t d) const {
    if (d <= 1 || isEmpty()) return 0;
    base::ScratchArray<double, 64> point(d);
    std::copy(values, values + d, point.data());
    base::ScratchArray<bool, 64> visited(size());
    // Each zone is entered at most once, so the walk ends after at most size() steps.
    std::fill(visited.data(), visited.data() + size(), false);
    // The zone the walk is in, by list index; size() when none.
    auto zoneHolding = [&](const double* p, bool needsRoom) {
        uint32_t k = 0;
        for (const dbm_t& z : *this) {
            if (!visited[k] && z.containsRealArray(p, d) &&
                (!needsRoom || roomBelow(z, p, d).time > 0)) {
                return std::pair<uint32_t, const dbm_t*>(k, &z);
            }
            ++k;
        }
        return std::pair<uint32_t, const dbm_t*>(k, nullptr);
    };
    auto [index, zone] = zoneHolding(point.data(), false);
    double total = 0;
    while (zone != nullptr) {
        visited[index] = true;
        const Room room = roomBelow(*zone, point.data(), d);
        // Clock 0 is not moved, because roomBelow measures from point[0].
        for (uint32_t i = 1; i < d; ++i) point[i] -= room.time;
        std::tie(index, zone) = zoneHolding(point.data(), true);
        if (zone != nullptr) {
            total += room.time;
        } else {
            // The walk ends at this bound; a strict one is not reached.
            total += room.strict ? std::max(room.time - 0.5, room.time * 0.5) : room.time;
        }
    }
    return total;
}

void fed_t::getValuation(DoubleValuation& v, bool* freeClocks) const {
    if (isEmpty()) throw std::out_of_range("No clock valuation for empty federations");
    // The valuation comes from the first zone only.
    firstZone().getValuation(v, freeClocks);
}

std::string fed_t::toString(const ClockNames& names) const {
    // An empty federation prints as false, and its zones print joined by ||.
    if (isEmpty()) return "false";
    std::string text;
    for (const dbm_t& z : *this) {
        if (!text.empty()) text += " || ";
        text += z.toString(names);
    }
    return text;
}

}  // namespace dbm
