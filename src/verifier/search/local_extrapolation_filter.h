// LocalExtrapolationFilter: abstracts the zone of each owned transition pair
// by one maximal constant per clock and location, the largest over the
// state's current locations (dbm::fed_t::extrapolateMaxDiagonal), then
// passes the pair on and answers the sink's answer.
//
// start builds the constants of every location from its contributions and
// spreads them backwards along the edges (clock_bounds_filter.h): a clock
// that an edge resets on every run does not carry the target's constant to
// the source. A clock no current location bounds keeps dbm::noBound.
//
// Registered as "local-extrapolation-filter".
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/search/clock_bounds_filter.h"

class LocalExtrapolationFilter : public ClockBoundsFilter {
public:
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    // clockCount constants per location, by global location id.
    std::vector<int32_t> bounds;
    // put's scratch: the constants of the current locations.
    std::vector<int32_t> maxBounds;
};

pipeline::Connectable* createLocalExtrapolationFilter();
