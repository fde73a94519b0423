/*
 * Builds a short list of {clock, L, U} triples per location and uses it to give each state's zone
 * separate lower and upper extrapolation constants. start collects triples from the contributions
 * with addInfo and spreads them backwards along edges with addTriple. It then collapses L and U
 * when the flag asks for it, applies zoneConstant and packs the lists into bounds. put takes the
 * per-clock maxima over the state's current locations. The extrapolateLU flag is read only in
 * start, so setProperty must come first to have an effect.
 */
#include "verifier/search/lu_local_extrapolation_filter.h"

#include <algorithm>

#include "verifier/model/clock_info.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"

namespace {

using Triple = LULocalExtrapolationFilter::Triple;

// Raises the clock's triple to {L, U}, or appends one; answers whether the
// list changed.
bool addTriple(std::vector<Triple>& triples, int32_t clock, int32_t lower, int32_t upper) {
    // Each list holds at most one triple per clock, so the first match is the only one.
    const auto found = std::find_if(triples.begin(), triples.end(),
                                    [clock](const Triple& t) { return t.clock == clock; });
    if (found == triples.end()) {
        triples.push_back({clock, lower, upper});
        return true;
    }
    // Example: an existing {clock 3, L 5, U 2} offered L 4, U 2 is unchanged and answers false;
    // offered L 6 it becomes {3, 6, 2} and answers true.
    if (found->lower >= lower && found->upper >= upper) return false;
    found->lower = std::max(found->lower, lower);
    found->upper = std::max(found->upper, upper);
    return true;
}

void addInfo(std::vector<Triple>& triples, const ExtrapolationInfo& info, int32_t clockCount) {
    const std::vector<int32_t>& lower = info.getMaxLower();
    const std::vector<int32_t>& upper = info.getMaxUpper();
    // A fresh info holds 0, not dbm::noBound, for the reference clock, so only a positive constant
    // on clock 0 earns a triple.
    if (lower[0] > 0 || upper[0] > 0) addTriple(triples, 0, lower[0], upper[0]);
    // An info can be shorter than clockCount, so only its known prefix is read.
    const int32_t known = std::min(clockCount, static_cast<int32_t>(lower.size()));
    for (int32_t k = 1; k < known; ++k) {
        if (lower[k] > dbm::noBound || upper[k] > dbm::noBound) {
            addTriple(triples, k, lower[k], upper[k]);
        }
    }
}

}  // namespace

void LULocalExtrapolationFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::extrapolateLU) {
        extrapolateLU = *static_cast<const bool*>(value);
    } else {
        ClockBoundsFilter::setProperty(key, value);
    }
}

void LULocalExtrapolationFilter::start() {
    startTables();
    std::vector<std::vector<Triple>> triples(system->getLocations().size());
    for (const base::Ref<Process>& process : system->getProcesses()) {
        forEachContribution(*process,
                            [&](const Location& location, const ExtrapolationInfo& contribution) {
                                addInfo(triples[location.id], contribution, clockCount);
                            });
        propagate(*process, [&](const Edge& edge) {
            // A loop carries nothing new, and skipping it keeps the list
            // walked apart from the one appended to.
            if (edge.source == edge.target) return false;
            bool changed = false;
            std::vector<Triple>& source = triples[edge.source->id];
            for (const Triple& t : triples[edge.target->id]) {
                // A clock that the edge resets does not carry the target's constants to the
                // source.
                if (edge.getResetClocks().count(t.clock) == 0) {
                    changed |= addTriple(source, t.clock, t.lower, t.upper);
                }
            }
            return changed;
        });
    }
    const int32_t tau = tauClock();
    for (std::vector<Triple>& list : triples) {
        for (Triple& t : list) {
            // Without LU extrapolation both constants become max(L, U); for example {L 3, U 7}
            // turns into {7, 7}. Only the tau clock keeps its separate pair.
            if (!extrapolateLU && t.clock != tau) t.lower = t.upper = std::max(t.lower, t.upper);
            t.lower = zoneConstant(t.lower);
            t.upper = zoneConstant(t.upper);
        }
    }
    // Packs the per-location lists into one flat array indexed by global location id.
    bounds.assign(triples);
    lowerBounds.resize(clockCount);
    upperBounds.resize(clockCount);
}

bool LULocalExtrapolationFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    std::fill(lowerBounds.begin(), lowerBounds.end(), dbm::noBound);
    std::fill(upperBounds.begin(), upperBounds.end(), dbm::noBound);
    // The reference clock keeps 0 in both arrays, and a clock absent from every current location's
    // list stays at dbm::noBound.
    lowerBounds[0] = 0;
    upperBounds[0] = 0;
    const uint32_t* locations = state->getLocationIds();
    for (uint32_t p = 0; p < state->getProcessCount(); ++p) {
        for (const Triple& t : bounds.at(locations[p])) {
            // A clock listed by several current locations takes the largest L and the largest U
            // independently.
            lowerBounds[t.clock] = std::max(lowerBounds[t.clock], t.lower);
            upperBounds[t.clock] = std::max(upperBounds[t.clock], t.upper);
        }
    }
    state->zone.extrapolateLUDiagonal(lowerBounds.data(), upperBounds.data());
    owned.keep();
    return sink->put(pair);
}

pipeline::Connectable* createLULocalExtrapolationFilter() {
    return new LULocalExtrapolationFilter();
}
