#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/scratch_array.h"
#include "dbm/fed.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/state_decorators.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

void System::stepBack(SymbolicState* source, Edge* const* edges, dbm::fed_t& zone) {
    lettingOnlyEvaluationErrorsOut([&] {
        // Scratch copies of the source's values, so the updates leave it alone;
        // common models keep them off the heap.
        base::ScratchArray<int32_t, 64> integers(source->integers.size());
        base::ScratchArray<int32_t, 64> metas(source->metas.size());
        // Only a clock's last reset needs undoing: clock values are never
        // negative, so a clock that is free already stays so when it is
        // constrained to an earlier reset's value and freed again.
        const uint32_t dimension = zone.getDimension();
        // NaN marks a clock not reset: any value may come, negative ones too.
        base::ScratchArray<double, 16> lastReset(dimension);
        std::fill_n(lastReset.data(), dimension, std::numeric_limits<double>::quiet_NaN());
        ResetIndicator resets(source, integers.data(), metas.data(), lastReset.data());
        applyUpdates(&resets, edges);
        // A reset value that no byte code checked may lie beyond the zone's
        // range, and one within it may need such a bound for another clock.
        reportingBoundsOutOfRange([&] {
            for (uint32_t clock = 1; clock < dimension; ++clock) {
                if (std::isnan(lastReset[clock])) continue;
                zone.constrainToValue(clock, static_cast<int32_t>(lastReset[clock]));
                zone.freeClock(clock);
            }
        });

        // The invariants and guards run on a copy of the source holding the
        // zone: a disjunction of two clock conditions (x != 3 is one) needs
        // the zone itself, to split it and unite the parts.
        const PooledStateGuard before(source->cloneDiscrete());
        SymbolicState* state = before.get();
        state->zone = zone;
        if (state->applyInvariants()) {
            for (Edge* const* edge = edges; *edge != nullptr; ++edge) {
                if (!(*edge)->evaluateClockGuard(state)) break;
            }
        }
        zone = state->zone;
    });
}
