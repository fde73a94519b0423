// The process-wide clock information table: the clocks of the current
// compiled model by number. A clock's position is its dimension in every
// zone, so the table's size is the zone dimension (reference clock 0
// included). Entries are only appended, and all go together in clearClocks,
// which is also the reset for tests. The table is made on first use.
//
// The hidden clock "#tau" measures the elapsed time of a fastest trace. It is
// added only through addTauClock, so tauClock always knows its index (-1
// while it does not exist): it is never listed to the client nor written on
// the wire.
//
// Printers (debugging aids): an entry prints "name (index)"; printClocks
// prints "ClockInfo:" and one line "  Clock #p  name (index)" per entry;
// printZone lists the finite, non-trivial bounds of a closed matrix with the
// names of the clock entries it is given ("x<=5, y-x<3, y>1"), or "empty"
// for a matrix that the zone library marked empty.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "dbm/bound.h"

struct ClockInfo {
    int32_t index;
    std::string name;
};

// Appends {size, name} without looking for the name; returns the index.
int32_t addClock(const std::string& name);
void clearClocks();
// Appends "#tau" and remembers its index, which it returns.
int32_t addTauClock();
// The index of "#tau", -1 until addTauClock (and again after clearClocks).
int32_t tauClock();
// The position of the first entry with that name, -1 when there is none.
int32_t findClock(const std::string& name);
// The entries in order; their count is the number of clocks.
const std::vector<ClockInfo>& clockTable();

std::ostream& operator<<(std::ostream& out, const ClockInfo& clock);
std::ostream& printClocks(std::ostream& out);
// The matrix has dimension * dimension raw bounds, row-major; clocks holds
// an entry for every clock below the dimension, by index.
std::ostream& printZone(std::ostream& out, const std::vector<ClockInfo>& clocks,
                        const dbm::raw_bound_t* matrix, uint32_t dimension);
