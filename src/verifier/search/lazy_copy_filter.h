// LazyCopyFilter: turns the pairs the transition filter lends into pairs the
// receiver owns, one step late: each transition is held back (interned)
// until the next pair arrives, then passed on with a clone of the state, and
// the closing pair passes the last one on with the state itself. A state
// with k transitions costs k - 1 clones; one with none goes back to its
// pool. The closing pair never leaves the filter, and the edge arrays passed
// on are interned, so later stages may keep them. Answers true.
//
// start forgets a transition held back when an exception ended the previous
// enumeration: it belongs to the failed state, and the pool may hand that
// same state object out again.
#pragma once

#include "verifier/model/edge_array.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class LazyCopyFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void start() override { heldTransition = ConstEdgeArray::empty; }
    bool put(TransitionPair* pair) override;

private:
    ConstEdgeArray heldTransition;
};

pipeline::Connectable* createLazyCopyFilter();
