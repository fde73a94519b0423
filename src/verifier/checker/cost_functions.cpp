#include "verifier/checker/cost_functions.h"

#include <algorithm>

#include "dbm/bound.h"
#include "verifier/checker/process_configuration.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"

int32_t elapsedTimeCost(SymbolicState* state) {
    const auto tau = static_cast<uint32_t>(tauClock());
    int32_t cost = dbm::infinityValue;
    for (const dbm::dbm_t& zone : state->zone) {
        // The bound on 0 - tau: its value, rounded down, is minus the lower
        // bound of tau.
        cost = std::min(cost, -dbm::boundValue(zone(0, tau)));
    }
    return cost;
}

int32_t depthCost(SymbolicState* state) {
    return state->metas[processConfiguration().depthVariable];
}

int32_t latestTimeCost(SymbolicState* state) {
    const auto tau = static_cast<uint32_t>(tauClock());
    int32_t cost = -dbm::infinityValue;
    for (const dbm::dbm_t& zone : state->zone) {
        // The bound on tau - 0: its value, rounded down, is the upper bound of
        // tau (infinityValue for none).
        cost = std::max(cost, dbm::boundValue(zone(tau, 0)));
    }
    return cost;
}
