// SortingFilter: reorders the successors of one state. It buffers the owned
// transition pairs it receives (put answers true and passes nothing on) and,
// when the ObservableFilter at the head of the exploration pipeline reports
// through afterPut that the state's expansion is over, emits them to the
// sink in its order, ignoring the sink's answers, and answers the head's
// answer. The buffered states are the filter's until emitted.
//
// When a put downstream throws, the pairs not yet emitted go back to their
// pool and the exception propagates. start releases whatever an earlier run
// left buffered (an exception upstream skips afterPut).
#pragma once

#include <vector>

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/observable_filter.h"
#include "verifier/pipeline/transition_pair.h"

class SymbolicState;

class SortingFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair>,
                      public pipeline::ObservableFilter<SymbolicState>::Observer {
public:
    SortingFilter() = default;
    SortingFilter(const SortingFilter&) = delete;
    SortingFilter& operator=(const SortingFilter&) = delete;
    ~SortingFilter() override;

    void start() override;
    bool put(TransitionPair* pair) override;

protected:
    // Emits buffered from first to last and empties it.
    void emitBuffered();

    std::vector<TransitionPair> buffered;

private:
    void releaseFrom(size_t first);
};
