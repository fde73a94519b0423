/*
 * Holds the clock table and the #tau index in two function-local statics, and prints clocks and
 * zones. A clock's index equals its table position, so clearing the table restarts numbering at 0
 * and resets the tau index with it.
 */
#include "verifier/model/clock_info.h"

#include <ostream>

namespace {

std::vector<ClockInfo>& table() {
    static std::vector<ClockInfo> clocks;
    return clocks;
}

int32_t& tauIndex() {
    static int32_t index = -1;
    return index;
}

const char* upperOperator(dbm::raw_bound_t bound) {
    return dbm::isStrict(bound) ? "<" : "<=";
}

const char* lowerOperator(dbm::raw_bound_t bound) {
    return dbm::isStrict(bound) ? ">" : ">=";
}

}  // namespace

int32_t addClock(const std::string& name) {
    // The index is taken before the push, so it equals the new entry's position.
    const auto index = static_cast<int32_t>(table().size());
    table().push_back({index, name});
    return index;
}

void clearClocks() {
    table().clear();
    tauIndex() = -1;
}

int32_t addTauClock() {
    // #tau goes through addClock, so it takes the next position like any other clock. A second
    // call adds another entry, and tauClock then follows the latest one.
    tauIndex() = addClock("#tau");
    return tauIndex();
}

int32_t tauClock() {
    return tauIndex();
}

// This is a linear scan in index order, so with duplicate names the lowest index wins.
int32_t findClock(const std::string& name) {
    for (const ClockInfo& clock : table()) {
        if (clock.name == name) return clock.index;
    }
    return -1;
}

const std::vector<ClockInfo>& clockTable() {
    return table();
}

std::ostream& operator<<(std::ostream& out, const ClockInfo& clock) {
    return out << clock.name << " (" << clock.index << ")";
}

std::ostream& printClocks(std::ostream& out) {
    out << "ClockInfo:\n";
    for (std::size_t p = 0; p < table().size(); ++p)
        out << "  Clock #" << p << "  " << table()[p] << "\n";
    return out;
}

std::ostream& printZone(std::ostream& out, const std::vector<ClockInfo>& clocks,
                        const dbm::raw_bound_t* matrix, uint32_t dimension) {
    // Entry (0,0) below <=0 is how the library marks an empty zone, so nothing else is printed.
    if (dimension > 0 && matrix[0] < dbm::rawLeZero) return out << "empty";
    const char* separator = "";
    for (uint32_t i = 0; i < dimension; ++i) {
        for (uint32_t j = 0; j < dimension; ++j) {
            const dbm::raw_bound_t bound = matrix[static_cast<std::size_t>(i) * dimension + j];
            // Diagonal entries and unbounded entries carry no constraint.
            if (i == j || bound == dbm::rawInfinity) continue;
            if (i == 0 && bound == dbm::rawLeZero) continue;  // clocks are never negative
            out << separator;
            separator = ", ";
            const int32_t value = dbm::boundValue(bound);
            // Row 0 holds x0 - xj, a lower bound on xj; a bound of <=-2 prints as x>=2.
            if (i == 0) {
                out << clocks.at(j).name << lowerOperator(bound) << -value;
            } else if (j == 0) {
                out << clocks.at(i).name << upperOperator(bound) << value;
            } else {
                out << clocks.at(i).name << "-" << clocks.at(j).name << upperOperator(bound)
                    << value;
            }
        }
    }
    return out;
}
