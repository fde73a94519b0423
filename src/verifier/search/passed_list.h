// PassedList: the states a depth-first search has finished with, in front
// of its stack: a filter of transition pairs that drops the pairs whose
// state is already passed. put owns the pair's state: a passed one is
// released and put answers false; otherwise the pair goes on to the sink
// (whose answer is ignored) and put answers true. put never records a
// state; add does (the caller keeps the state), and clear forgets them all.
#pragma once

#include <cstdint>

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class PassedList : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    virtual void clear() = 0;
    // The result carries no meaning for the bit-state kind; the state-set
    // kind answers its set's add flags.
    virtual int32_t add(SymbolicState* state) = 0;
};
