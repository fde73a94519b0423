// Zones and clock valuations: point membership, bounds of single clocks, the
// choice of a valuation inside a zone and the delay to enter a zone.

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "base/scratch_array.h"
#include "dbm/dbm.h"
#include "dbm/matrix_query.h"
#include "dbm/detail/matrix_rows.h"

namespace dbm {

using matrix::row;

namespace {

// A bound on one clock's value while its valuation is chosen.
struct Limit {
    double value;
    bool strict;
};

// Tighter upper limits replace the current one, and so do equal strict ones.
void lowerTo(Limit& upper, double value, raw_bound_t b) {
    if (value < upper.value || (value == upper.value && !upper.strict))
        upper = {value, isStrict(b)};
}

void raiseTo(Limit& lower, double value, raw_bound_t b) {
    if (value > lower.value || (value == lower.value && !lower.strict))
        lower = {value, isStrict(b)};
}

// The value taken for a clock between its limits: the lower limit when it is
// a whole number it may take, else the next whole number when it fits below
// the upper limit, else the middle of a strict range or the upper limit.
double chooseValue(Limit lower, Limit upper) {
    if (!lower.strict && lower.value == std::floor(lower.value)) return lower.value;
    const double next = std::floor(lower.value + 1);
    if (next < upper.value || (next == upper.value && !upper.strict)) return next;
    return upper.strict ? (lower.value + upper.value) * 0.5 : upper.value;
}

// Just past a strict bound reached at time g: the smallest power-of-ten
// multiple of 2.22e-15 that the double sum carries strictly past g plus that
// margin, compared in extended precision.
double pastStrictBound(double g) {
    constexpr double margin = 2.220446e-15;
    double m = margin;
    while (static_cast<long double>(g + m) < static_cast<long double>(g) + margin) m *= 10;
    return g + m;
}

}  // namespace

bool dbm_t::hasZeroLowerBounds() const {
    if (isEmpty()) return false;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    return std::all_of(d + 1, d + n, [](raw_bound_t b) { return b == rawLeZero; });
}

int32_t dbm_t::maxUpperMinusDifference(uint32_t k) const {
    assert(k < getDimension());
    if (isEmpty()) return -infinityValue;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    bool found = false;
    int32_t largest = infinityValue;
    for (uint32_t i = 1; i < n; ++i) {
        const raw_bound_t* rowI = row(d, n, i);
        if (rowI[0] == rawInfinity) continue;
        const int32_t v = boundValue(rowI[0]) - boundValue(rowI[k]);
        largest = found ? std::max(largest, v) : v;
        found = true;
    }
    return largest;
}

bool dbm_t::containsIntPoint(const IntValuation& values) const {
    return containsIntArray(values.data(), values.size());
}

bool dbm_t::containsIntArray(const int32_t* values, uint32_t d) const {
    return !isEmpty() && d == getDimension() && matrix::holdsIntegerPoint(values, matrix(), d);
}

bool dbm_t::containsRealPoint(const DoubleValuation& values) const {
    return containsRealArray(values.data(), values.size());
}

bool dbm_t::containsRealArray(const double* values, uint32_t d) const {
    return !isEmpty() && d == getDimension() && matrix::holdsRealPoint(values, matrix(), d);
}

bool dbm_t::delayToEnter(const double* values, uint32_t d, double& delay) const {
    delay = DBL_MAX;
    if (isEmpty() || d != getDimension()) return false;
    const raw_bound_t* z = matrix();
    if (matrix::holdsRealPoint(values, z, d)) {
        delay = 0;
        return true;
    }
    base::ScratchArray<double, 64> moved(d);
    std::copy(values, values + d, moved.data());
    for (uint32_t i = 1; i < d; ++i) {
        // The time at which clock i reaches its lower bound.
        const double g = values[0] - values[i] - boundValue(z[i]);
        if (!(g >= 0)) continue;
        const double candidate = isStrict(z[i]) ? pastStrictBound(g) : g;
        if (candidate < delay) {
            moved[0] = values[0] - candidate;
            if (matrix::holdsRealPoint(moved.data(), z, d)) delay = candidate;
            moved[0] = values[0];
        }
    }
    return delay < DBL_MAX;
}

void dbm_t::getValuation(DoubleValuation& v, bool* freeClocks) const {
    if (isEmpty()) throw std::out_of_range("No clock valuation for empty DBMs");
    const uint32_t n = getDimension();
    base::ScratchArray<bool, 256> allFree(freeClocks == nullptr ? n : 0);
    if (freeClocks == nullptr) {
        std::fill(allFree.data(), allFree.data() + n, true);
        freeClocks = allFree.data();
    }
    if (!computeValuation(v, freeClocks)) throw std::out_of_range("Clock valuation");
}

bool dbm_t::computeValuation(DoubleValuation& v, bool* freeClocks) const {
    assert(v.size() == getDimension());
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    v[0] = 0.0;
    for (uint32_t i = 1; i < n; ++i) {
        if (freeClocks[i]) v[i] = 0.0;
    }
    // Each free clock in turn is fixed within the bounds that the clocks
    // fixed so far leave it.
    for (uint32_t i = 1; i < n; ++i) {
        if (!freeClocks[i]) continue;
        const raw_bound_t* rowI = row(d, n, i);
        Limit lower{-static_cast<double>(boundValue(d[i])), isStrict(d[i])};
        Limit upper{static_cast<double>(boundValue(rowI[0])), isStrict(rowI[0])};
        for (uint32_t j = 1; j < n; ++j) {
            if (freeClocks[j]) continue;
            lowerTo(upper, v[j] + boundValue(rowI[j]), rowI[j]);
            const raw_bound_t fromJ = row(d, n, j)[i];
            raiseTo(lower, v[j] - boundValue(fromJ), fromJ);
        }
        v[i] = chooseValue(lower, upper);
        freeClocks[i] = false;
    }
    return matrix::holdsRealPoint(v.data(), d, n);
}

}  // namespace dbm
