#include <cstdint>
#include <vector>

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
        StepBackRecorder recorder(source, integers.data(), metas.data());
        applyUpdates(&recorder, edges);
        const std::vector<ClockReset>& resets = recorder.getResets();
        for (auto reset = resets.rbegin(); reset != resets.rend(); ++reset) {
            const auto clock = static_cast<uint32_t>(reset->clock);
            zone.constrainToValue(clock, reset->value);
            zone.freeClock(clock);
        }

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
