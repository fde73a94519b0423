/*
 * Computes one maximal constant per clock and location in start, and combines the constants of a
 * state's current locations in put to extrapolate its zone. start fills a flat table of clockCount
 * entries per location, first from the location's contributions, then by raising source rows from
 * target rows along edges, and finally maps each entry through zoneConstant. put then reads the
 * rows through the state's location ids.
 */
#include "verifier/search/local_extrapolation_filter.h"

#include <algorithm>

#include "verifier/model/pooled_state_guard.h"

void LocalExtrapolationFilter::start() {
    startTables();
    const size_t n = static_cast<size_t>(clockCount);
    bounds.assign(system->getLocations().size() * n, dbm::noBound);
    const auto row = [&](const Location* location) { return bounds.data() + location->id * n; };
    for (const base::Ref<Process>& process : system->getProcesses()) {
        forEachContribution(
            *process, [&](const Location& location, const ExtrapolationInfo& contribution) {
                int32_t* own = row(&location);
                // Infos can have a different length than the clock count, so only the common
                // prefix is read.
                const size_t known = std::min(n, contribution.getMaxLower().size());
                for (size_t k = 0; k < known; ++k) {
                    // This filter keeps one constant per clock: the largest of the current entry
                    // and both bounds.
                    own[k] = std::max(
                        {own[k], contribution.getMaxLower()[k], contribution.getMaxUpper()[k]});
                }
            });
        propagate(*process, [&](const Edge& edge) {
            bool changed = false;
            int32_t* source = row(edge.source);
            const int32_t* target = row(edge.target);
            for (size_t k = 0; k < n; ++k) {
                // A target constant reaches the source only when the edge does not reset clock k;
                // the lambda answers whether any entry rose.
                if (target[k] > source[k] &&
                    edge.getResetClocks().count(static_cast<int32_t>(k)) == 0) {
                    source[k] = target[k];
                    changed = true;
                }
            }
            return changed;
        });
    }
    for (int32_t& bound : bounds) bound = zoneConstant(bound);
    maxBounds.resize(n);
}

bool LocalExtrapolationFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    const size_t n = maxBounds.size();
    std::fill(maxBounds.begin(), maxBounds.end(), dbm::noBound);
    // Clock 0 is the reference clock and stays 0, which is why the loop below starts at 1.
    maxBounds[0] = 0;
    const uint32_t* locations = state->getLocationIds();
    for (uint32_t p = 0; p < state->getProcessCount(); ++p) {
        const int32_t* own = bounds.data() + locations[p] * n;
        for (size_t k = 1; k < n; ++k) maxBounds[k] = std::max(maxBounds[k], own[k]);
    }
    state->zone.extrapolateMaxDiagonal(maxBounds.data());
    owned.keep();
    return sink->put(pair);
}

pipeline::Connectable* createLocalExtrapolationFilter() {
    return new LocalExtrapolationFilter();
}
