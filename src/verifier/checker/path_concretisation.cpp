#include "verifier/checker/path_concretisation.h"

#include <algorithm>
#include <cmath>

#include "base/scratch_array.h"
#include "dbm/fed.h"
#include "verifier/checker/path.h"
#include "verifier/checker/proxy_state.h"
#include "verifier/checker/reset_recorder.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

namespace {

// From v back to the valuation at which the step's state was entered.
void goBackInState(Path* step, dbm::DoubleValuation& v) {
    SymbolicState* state = step->getState();
    const double delay = state->mayDelay() ? chooseDelay(state->zone.firstZone(), v) : 0.0;
    step->setDelay(delay);
    if (delay == 0.0) return;
    for (uint32_t clock = 1; clock < v.size(); ++clock) v[clock] -= delay;
}

// From v just after the transition of the edges back to just before it:
// the clocks the transition resets get values in the source's federation,
// cut by the edges' clock guards, that fit the values of the clocks kept.
void goBackOverTransition(SymbolicState* source, ConstEdgeArray edges, dbm::DoubleValuation& v) {
    const uint32_t clocks = v.size();
    base::ScratchArray<bool, 64> reset(clocks);
    std::fill_n(reset.data(), clocks, false);
    int32_t resetCount = 0;
    {
        base::ScratchArray<int32_t, 64> integers(source->integers.size());
        base::ScratchArray<int32_t, 64> metas(source->metas.size());
        ResetRecorder recorder(source, integers.data(), metas.data(), reset.data(), resetCount);
        source->getSystem()->applyUpdates(&recorder, edges.get());
    }
    if (resetCount == 0) return;

    dbm::fed_t enabled = source->zone;
    ProxyState proxy(source, enabled);
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) {
        if (!(*edge)->evaluateClockGuard(&proxy)) throw Bug("Trace appears to be infeasible");
    }
    enabled.getValuation(v, reset.data());
}

}  // namespace

void concretisePath(Path* last, dbm::DoubleValuation& valuation) {
    requireCurrentConfiguration(
        last, "Cannot make a path of another configuration of the model concrete");
    if (valuation.size() <= 1) return;
    goBackInState(last, valuation);
    for (Path* step = last; step->getPrev() != nullptr; step = step->getPrev()) {
        Path* before = step->getPrev();
        goBackOverTransition(before->getState(), step->getEdges(), valuation);
        goBackInState(before, valuation);
    }
}

double chooseDelay(const dbm::dbm_t& zone, const dbm::DoubleValuation& valuation) {
    const uint32_t dimension = zone.getDimension();
    // How far clock k lies above its lower bound, the bound on x0 - xk.
    const auto room = [&](uint32_t k) { return valuation[k] + dbm::boundValue(zone(0, k)); };
    uint32_t closest = 1;
    for (uint32_t k = 2; k < dimension; ++k) {
        const double best = room(closest);
        const double here = room(k);
        if (best > here || (best == here && dbm::isStrict(zone(0, k)))) closest = k;
    }
    const double delay = room(closest);
    if (!dbm::isStrict(zone(0, closest))) return delay;
    // Just above a strict bound: stay below the next whole value of every
    // clock, so that the valuation keeps the region, and with it the zone.
    double largestFraction = 0.0;
    for (uint32_t k = 1; k < dimension; ++k) {
        double whole;
        largestFraction = std::max(largestFraction, std::modf(valuation[k] - delay, &whole));
    }
    const double gap = 1.0 - largestFraction;
    return gap > delay ? 0.0 : delay - 0.5 * gap;
}
