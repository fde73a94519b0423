// CostPruning: what the passed/waiting lists know of the cost bound of a
// cost-minimising search: the cost function of "verifier:PRUNING" and the
// best cost so far of "verifier:MINCOST" (dbm::infinityValue, 1073741823,
// standing for none). A state is pruned when both are known and its cost
// reaches the bound.
#pragma once

#include <cstdint>

#include "dbm/bound.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

struct CostPruning {
    // Handles the two keys; answers true for a finite bound.
    bool setProperty(const char* key, void* value) {
        if (key == pipeline::keys::pruning) {
            function = reinterpret_cast<SymbolicState::CostFunction>(value);
        } else if (key == pipeline::keys::minCost) {
            bound = *static_cast<const int32_t*>(value);
            return bound < dbm::infinityValue;
        }
        return false;
    }

    bool prunes(SymbolicState* state) const {
        return function != nullptr && bound < dbm::infinityValue && function(state) >= bound;
    }

    SymbolicState::CostFunction function = nullptr;
    int32_t bound = dbm::infinityValue;
};
