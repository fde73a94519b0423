// ResetRecorder: a simulating view (state_decorators.h) that notes which
// clocks the updates run on it reset: each reset clock's flag in the
// creator's array (an entry per clock) is set, and the creator's counter
// counts the clocks flagged, each once. Integer and meta updates change only
// the scratch copies; constraints are accepted without effect. The arrays and
// the counter outlive the view.
#pragma once

#include <cstdint>

#include "verifier/model/state_decorators.h"

class ResetRecorder final : public SimulatingStateDecorator {
public:
    ResetRecorder(SymbolicState* state, int32_t* integers, int32_t* metas, bool* resetClocks,
                  int32_t& resetCount)
        : SimulatingStateDecorator(state, integers, metas),
          resetClocks(resetClocks),
          resetCount(resetCount) {}

    void resetClock(int32_t clock, int32_t) override {
        if (resetClocks[clock]) return;
        resetClocks[clock] = true;
        ++resetCount;
    }

private:
    bool* resetClocks;
    int32_t& resetCount;
};
