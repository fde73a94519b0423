/*
 * Works out, for each location, the clocks whose values can still matter there, and frees every
 * other clock in each zone that passes through. start collects each location's contributions into
 * a set. It then spreads the sets backwards along each process's edges until a pass adds nothing,
 * and stores them by location id. put flags the clocks active in the state's current locations,
 * plus the tau clock, and frees each unflagged clock above 0 before the pair goes on.
 */
#include "verifier/search/active_clock_reduction_filter.h"

#include <algorithm>
#include <set>

#include "verifier/model/clock_info.h"
#include "verifier/model/pooled_state_guard.h"

namespace {

// The clocks an info bounds or names in a difference constraint.
void insertClocks(const ExtrapolationInfo& info, int32_t clockCount, std::set<int32_t>& clocks) {
    // The info's arrays and the clock table can differ in length, so only indices present in both
    // are read.
    const int32_t known = std::min(clockCount, static_cast<int32_t>(info.getMaxLower().size()));
    for (int32_t k = 0; k < known; ++k) {
        if (std::max(info.getMaxLower()[k], info.getMaxUpper()[k]) != dbm::noBound) {
            clocks.insert(k);
        }
    }
    for (const dbm::clock_constraint_t& c : info.getDifferenceConstraints()) {
        clocks.insert(static_cast<int32_t>(c.i));
        clocks.insert(static_cast<int32_t>(c.j));
    }
}

}  // namespace

void ActiveClockReductionFilter::start() {
    startTables();
    std::vector<std::set<int32_t>> active(system->getLocations().size());
    for (const base::Ref<Process>& process : system->getProcesses()) {
        forEachContribution(*process,
                            [&](const Location& location, const ExtrapolationInfo& contribution) {
                                insertClocks(contribution, clockCount, active[location.id]);
                            });
        propagate(*process, [&](const Edge& edge) {
            bool changed = false;
            std::set<int32_t>& source = active[edge.source->id];
            // Each clock active at the target becomes active at the source unless this edge resets
            // it. For example, with target {1,2} and clock 2 reset, the source gains only 1.
            // changed records any new insertion, so propagate stops after a pass that adds none.
            for (const int32_t clock : active[edge.target->id]) {
                if (edge.getResetClocks().count(clock) == 0) changed |= source.insert(clock).second;
            }
            return changed;
        });
    }

    activeClocks.assign(active);
    activeNow.assign(clockCount, 0);
}

bool ActiveClockReductionFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    // activeNow is scratch shared by every call, so it is cleared for each pair.
    std::fill(activeNow.begin(), activeNow.end(), 0);
    const int32_t tau = tauClock();
    // The tau clock is flagged only when it lies within the clock range.
    if (tau >= 0 && tau < clockCount) activeNow[tau] = 1;
    const uint32_t* locations = state->getLocationIds();
    for (uint32_t p = 0; p < state->getProcessCount(); ++p) {
        for (const int32_t clock : activeClocks.at(locations[p])) activeNow[clock] = 1;
    }
    // The loop starts at 1, so the reference clock 0 is never freed.
    for (int32_t clock = 1; clock < clockCount; ++clock) {
        if (activeNow[clock] == 0) state->zone.freeClock(static_cast<uint32_t>(clock));
    }
    // This line is reached only when no freeClock threw. keep stops the guard from taking the
    // state back, so it travels on with the pair.
    owned.keep();
    return sink->put(pair);
}
