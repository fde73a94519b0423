// LULocalExtrapolationFilter: abstracts the zone of each owned transition
// pair by separate lower-bound and upper-bound constants per clock and
// location, the largest over the state's current locations
// (dbm::fed_t::extrapolateLUDiagonal), then passes the pair on and answers
// the sink's answer.
//
// start gives every location a list of {clock, L, U} triples, at most one
// per clock, in the order the clocks were first added: from its
// contributions (clock 0 only when one of its constants is above 0, any
// other clock when one is above dbm::noBound), then spread backwards along
// the edges as the other local filter does. When "verifier:EXTRAPOLATE_LU"
// arrived with false, every triple but the one of "#tau" gets max(L, U) as
// both constants.
//
// Registered as "lu-local-extrapolation-filter".
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/search/clock_bounds_filter.h"
#include "verifier/search/location_lists.h"

class LULocalExtrapolationFilter : public ClockBoundsFilter {
public:
    struct Triple {
        int32_t clock;
        int32_t lower;
        int32_t upper;
    };

    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    LocationLists<Triple> bounds;
    bool extrapolateLU = true;
    // put's scratch: the constants of the current locations.
    std::vector<int32_t> lowerBounds;
    std::vector<int32_t> upperBounds;
};

pipeline::Connectable* createLULocalExtrapolationFilter();
