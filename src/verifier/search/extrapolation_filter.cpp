/*
 * start computes one constant per clock and the sorted difference constraints. put runs
 * splitExtrapolate on each zone; when it yields several zones, clones carrying the later zones go
 * through the base's put before the incoming state, which keeps the first zone.
 */
#include "verifier/search/extrapolation_filter.h"

#include <algorithm>
#include <iterator>

#include "verifier/model/pooled_state_guard.h"

void ExtrapolationFilter::start() {
    ActiveClockReductionFilter::start();
    // A fresh info has an entry for every clock; the property's may be older.
    ExtrapolationInfo model;
    // merge covers only the clocks both infos have, so the fresh info supplies entries for clocks
    // the property's info lacks.
    model.merge(info);
    system->accept(&model);
    maxBounds.resize(clockCount);
    for (int32_t k = 0; k < clockCount; ++k) {
        // Each clock's constant is the larger of its two bounds: lower 3 and upper 5 give
        // zoneConstant(5).
        maxBounds[k] = zoneConstant(std::max(model.getMaxLower()[k], model.getMaxUpper()[k]));
    }
    constraints.assign(model.getDifferenceConstraints().begin(),
                       model.getDifferenceConstraints().end());
}

bool ExtrapolationFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    if (state->zone.isEmpty()) return false;
    state->zone.splitExtrapolate(constraints.data(), constraints.data() + constraints.size(),
                                 maxBounds.data());
    if (state->zone.size() > 1) {
        // The federation is copied because assignZone replaces state->zone.
        const dbm::fed_t pieces = state->zone;
        state->zone.assignZone(pieces.firstZone());
        for (auto zone = std::next(pieces.begin()); zone != pieces.end(); ++zone) {
            PooledStateGuard piece(state->cloneDiscrete());
            piece.get()->zone.assignZone(*zone);
            // Each clone shares the discrete part and the pair's edges.
            TransitionPair item(piece.keep(), pair->second);
            ActiveClockReductionFilter::put(&item);
        }
    }
    owned.keep();
    ActiveClockReductionFilter::put(pair);
    // Answers true whatever the base's puts answered.
    return true;
}

pipeline::Connectable* createExtrapolationFilter() {
    return new ExtrapolationFilter();
}
