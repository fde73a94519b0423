// DelayFilter: lets time pass in the state of an owned transition pair,
// unless some current location is urgent or committed or an urgent
// synchronisation is enabled, then applies the current locations'
// invariants (also when time did not pass). A state the invariants empty is
// dropped: it goes back to its pool and put answers false; otherwise put
// answers the sink's answer. An exception before the pair is passed on
// releases the state, then propagates.
#pragma once

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class DelayFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    bool put(TransitionPair* pair) override;
};

pipeline::Connectable* createDelayFilter();
