// SuccessorFilter: turns an owned transition pair into its successor, in
// place: restricts the zone by the edges' clock guards (in the source
// locations, in array order), moves each edge's process to the edge's
// target, runs the system's updates, and sets mustStore by the reduction
// level of "verifier:SPACEOPT" (1 until it arrives):
//   0      always 1
//   1      1 unless the successor is committed and no process of the edges
//          is now at a loop entry
//   other  1 unless no process of the edges is now at a loop entry
// The empty edge array moves nothing and still runs the updates. A guard
// that empties the zone drops the pair: the state goes back to its pool and
// put answers false; otherwise put answers the sink's answer. An exception
// before the pair is passed on releases the state, then propagates.
#pragma once

#include <cstdint>

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class SuccessorFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;

private:
    int32_t reductionLevel = 1;
};

pipeline::Connectable* createSuccessorFilter();
