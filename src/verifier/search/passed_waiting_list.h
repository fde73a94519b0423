// PassedWaitingList: the memory of a reachability search. put offers an
// owned successor pair: a new one is stored, queued as waiting and passed to
// the sink (which then owns the state), and put answers true; a covered one
// goes back to its pool and put answers false. get positions the list's one
// SymbolicStateReference on the next waiting state (false when none is
// left); size counts the waiting states.
//
// enumerate makes a source over every stored state (the caller owns it), or
// answers null when the kind cannot enumerate; add records a state as passed
// without queueing it (true when it was new); clear drops the waiting
// states; stateCount counts the stored states (0 unless a kind counts them).
// The lists come from the factory of "verifier:PWLISTFACTORY".
#pragma once

#include <cstdint>

#include "verifier/pipeline/buffer.h"
#include "verifier/pipeline/generator.h"
#include "verifier/pipeline/source.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/symbolic_state_reference.h"

class PassedWaitingList : public pipeline::Generator<TransitionPair>,
                          public pipeline::Buffer<TransitionPair, SymbolicStateReference*> {
public:
    using pipeline::Generator<TransitionPair>::connect;
    void connect(pipeline::Sink<TransitionPair>* next) override { sink = next; }

    virtual pipeline::Source<SymbolicStateReference*>* enumerate() = 0;
    virtual bool add(SymbolicState* state) = 0;
    virtual void clear() = 0;
    virtual int32_t stateCount() { return 0; }

protected:
    pipeline::Sink<TransitionPair>* sink = nullptr;
};

// The value of "verifier:PWLISTFACTORY": a new list, owned by the caller.
using PassedWaitingListFactory = PassedWaitingList* (*)();
