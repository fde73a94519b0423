// The commands a client simulates the model with.
//
// getInitialState answers "ok" and the initial state, delayed where time may
// pass and restricted to the invariants; a state that cannot be computed is
// answered with an error.
//
// getTransitions reads a state in the wire format and answers "ok", then an
// item per transition whose clock guards hold in it, in the transition
// filter's order: "0", the source (the state under the transition's clock
// guards), the transition and the target; or "2", the source and the
// transition when no target survives (its invariants fail, say). Then an item
// "1" and the state per zone of its deadlocked part; a "3" line instead of
// the rest when an evaluation fails; last ".". A state whose zone is empty
// has no transitions and no deadlock: the answer is "ok" and ".".
#pragma once

#include "server/session.h"

void getInitialState(Session& session);
void getTransitions(Session& session);
