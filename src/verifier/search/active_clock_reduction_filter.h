// ActiveClockReductionFilter: frees, in the zone of each owned transition
// pair, every clock that is inactive in all current locations, then passes
// the pair on and answers the sink's answer.
//
// A clock is active in a location when its value can still matter there:
// the property reads it (active everywhere), the location's invariant or an
// outgoing edge's clock guard or update reads it, or it is active in the
// target of an outgoing edge that does not reset it on every run (the
// Edge's reset clocks; a clock written only on some paths stays active).
// start computes the active clocks of every location, within each process,
// from the System and the property's info (clock_bounds_filter.h). Clock 0
// and the hidden clock "#tau" are never freed.
//
// The extrapolation filter derives from it; nothing registers it by name.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/search/clock_bounds_filter.h"
#include "verifier/search/location_lists.h"

class ActiveClockReductionFilter : public ClockBoundsFilter {
public:
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    // By global location id, ascending.
    LocationLists<int32_t> activeClocks;
    // put's scratch: one flag per clock.
    std::vector<uint8_t> activeNow;
};
