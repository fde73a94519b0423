#include "verifier/search/extrapolation_info.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <ostream>

#include "dbm/extrapolation.h"
#include "dbm/print.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/edge.h"
#include "verifier/model/location.h"

namespace {

void raise(std::vector<int32_t>& entries, int32_t clock, int32_t value) {
    assert(clock >= 0 && static_cast<size_t>(clock) < entries.size());
    entries[clock] = std::max(entries[clock], value);
}

// -value, saturating at the largest int32 instead of wrapping.
int32_t negated(int32_t value) {
    return value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                        : -value;
}

// The raw bound of x_i - x_j <= v (or < v). Only values in the zone
// library's range are collected: a constraint outside it never reaches a
// zone, its evaluation fails first.
dbm::raw_bound_t rawBound(int64_t v, bool strict) {
    return strict ? dbm::lessThan(static_cast<int32_t>(v)) : dbm::lessEqual(static_cast<int32_t>(v));
}

// [low, high] cut to the values of the range.
int64_t firstInRange(int32_t low) {
    return std::max<int64_t>(low, -dbm::maxBoundValue);
}
int64_t lastInRange(int32_t high) {
    return std::min<int64_t>(high, dbm::maxBoundValue);
}

// Inserts {i, j, raw(v)} for every v of [low, high]: x_i - x_j <= v, or < v
// when strict. The raw bounds ascend with v, so each insertion goes right
// after the one before.
void insertRange(ExtrapolationInfo::Constraints& set, uint32_t i, uint32_t j, int32_t low,
                 int32_t high, bool strict) {
    auto hint = set.end();
    for (int64_t v = firstInRange(low); v <= lastInRange(high); ++v) {
        hint = set.insert(hint, {i, j, rawBound(v, strict)});
        ++hint;
    }
}

// Inserts the complement of x_i - x_j <= v (or < v) for every v of [low,
// high]: x_j - x_i < -v (or <= -v). The raw bounds descend with v, so each
// insertion goes right before the one before.
void insertComplements(ExtrapolationInfo::Constraints& set, uint32_t i, uint32_t j, int32_t low,
                       int32_t high, bool strict) {
    auto hint = set.end();
    for (int64_t v = firstInRange(low); v <= lastInRange(high); ++v) {
        hint = set.insert(hint, {j, i, rawBound(-v, !strict)});
    }
}

}  // namespace

bool ExtrapolationInfo::ConstraintOrder::operator()(const dbm::clock_constraint_t& a,
                                                    const dbm::clock_constraint_t& b) const {
    if (a.i != b.i) return a.i < b.i;
    if (a.j != b.j) return a.j < b.j;
    return a.bound < b.bound;
}

ExtrapolationInfo::ExtrapolationInfo() {
    const size_t clocks = std::max<size_t>(1, clockTable().size());
    maxLower.assign(clocks, dbm::noBound);
    maxUpper.assign(clocks, dbm::noBound);
    maxLower[0] = 0;
    maxUpper[0] = 0;
}

void ExtrapolationInfo::merge(const ExtrapolationInfo& other) {
    const size_t clocks = std::min(maxLower.size(), other.maxLower.size());
    for (size_t k = 1; k < clocks; ++k) {
        maxLower[k] = std::max(maxLower[k], other.maxLower[k]);
        maxUpper[k] = std::max(maxUpper[k], other.maxUpper[k]);
    }
    differenceConstraints.insert(other.differenceConstraints.begin(),
                                 other.differenceConstraints.end());
}

bool ExtrapolationInfo::equals(const ExtrapolationInfo& other) const {
    const auto same = [](const dbm::clock_constraint_t& a, const dbm::clock_constraint_t& b) {
        return a.i == b.i && a.j == b.j && a.bound == b.bound;
    };
    return maxLower == other.maxLower && maxUpper == other.maxUpper &&
           std::equal(differenceConstraints.begin(), differenceConstraints.end(),
                      other.differenceConstraints.begin(), other.differenceConstraints.end(), same);
}

void ExtrapolationInfo::visitLocation(Location* location) {
    if (location->getInvariant()) location->getInvariant()->accept(this);
}

void ExtrapolationInfo::visitEdge(Edge* edge) {
    if (edge->getClockGuard()) edge->getClockGuard()->accept(this);
    if (edge->getUpdate()) edge->getUpdate()->accept(this);
}

void ExtrapolationInfo::visitClockExpr(ClockExpr* expression) {
    for (const ClockConstraint& c : expression->getConstraints()) {
        const int32_t most = std::max(c.low, c.high);
        const int32_t least = std::min(c.low, c.high);
        if (c.clocksOfI.empty()) {
            // 0 - x_j compared with the bound: a lower bound of x_j.
            for (const int32_t clock : c.clocksOfJ) raise(maxLower, clock, negated(least));
        } else if (c.clocksOfJ.empty()) {
            for (const int32_t clock : c.clocksOfI) raise(maxUpper, clock, most);
        } else {
            if (most >= 0) {
                for (const int32_t clock : c.clocksOfI) {
                    raise(maxLower, clock, most);
                    raise(maxUpper, clock, most);
                }
                for (const int32_t i : c.clocksOfI) {
                    for (const int32_t j : c.clocksOfJ) {
                        insertRange(differenceConstraints, i, j, c.low, c.high, c.strict);
                    }
                }
            }
            if (least <= 0) {
                for (const int32_t clock : c.clocksOfJ) {
                    raise(maxLower, clock, negated(least));
                    raise(maxUpper, clock, negated(least));
                }
                for (const int32_t i : c.clocksOfI) {
                    for (const int32_t j : c.clocksOfJ) {
                        insertComplements(differenceConstraints, i, j, c.low, c.high, c.strict);
                    }
                }
            }
        }
    }
}

std::ostream& operator<<(std::ostream& out, const ExtrapolationInfo& info) {
    out << "Maximum lower bounds: ";
    for (const int32_t bound : info.getMaxLower()) out << bound << ' ';
    out << "\nMaximum upper bounds: ";
    for (const int32_t bound : info.getMaxUpper()) out << bound << ' ';
    out << "\nDifference constraints: ";
    for (const dbm::clock_constraint_t& c : info.getDifferenceConstraints()) {
        dbm::printConstraint(out, c) << ' ';
    }
    return out << '\n';
}
