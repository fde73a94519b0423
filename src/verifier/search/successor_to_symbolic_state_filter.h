// SuccessorToSymbolicStateFilter: drops the edges of an owned transition
// pair and passes its state on (with its ownership), answering the sink's
// answer.
#pragma once

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class SuccessorToSymbolicStateFilter
    : public pipeline::AbstractFilter<TransitionPair, SymbolicState> {
public:
    bool put(TransitionPair* pair) override { return sink->put(pair->first); }
};

pipeline::Connectable* createSuccessorToSymbolicStateFilter();
