#include <cstdint>
#include <vector>

#include "base/scratch_array.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/fed.h"
#include "verifier/model/exceptions.h"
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
        recordInvariants(*source, &recorder);
        recordClockGuards(edges, &recorder);
        applyUpdates(&recorder, edges);

        const std::vector<ClockReset>& resets = recorder.getResets();
        for (auto reset = resets.rbegin(); reset != resets.rend(); ++reset) {
            const auto clock = static_cast<uint32_t>(reset->clock);
            zone.constrainToValue(clock, reset->value);
            zone.freeClock(clock);
        }
        const std::vector<dbm::clock_constraint_t>& constraints = recorder.getConstraints();
        try {
            zone.constrainAll(constraints.data(), static_cast<uint32_t>(constraints.size()));
        } catch (const dbm::BoundOutOfRange&) {
            // The recorded constraints no longer tell which expression
            // gave them.
            throw CannotEvaluateExpression(clockBoundOutOfRange, 0, -1);
        }
    });
}
