// ExtrapolationFilter: abstracts the zone of each owned transition pair by
// one maximal constant per clock for the whole model and the property, split
// along their difference constraints (dbm::fed_t::splitExtrapolate), then
// frees the inactive clocks (its base).
//
// start builds the constants and the constraints from the property's info
// merged with every invariant, clock guard and update of the System. When
// the result has several zones, each further zone, in list order, becomes a
// new state (the same discrete part and edges) that is passed on first; then
// the incoming state, left with the first zone. put answers true whatever
// the sink answers; a state with an empty zone is dropped (false).
//
// Registered as "extrapolation-filter" and "difference-extrapolation-filter".
#pragma once

#include <cstdint>
#include <vector>

#include "dbm/bound.h"
#include "verifier/search/active_clock_reduction_filter.h"

class ExtrapolationFilter : public ActiveClockReductionFilter {
public:
    void start() override;
    bool put(TransitionPair* pair) override;

private:
    std::vector<dbm::clock_constraint_t> constraints;
    std::vector<int32_t> maxBounds;
};

pipeline::Connectable* createExtrapolationFilter();
