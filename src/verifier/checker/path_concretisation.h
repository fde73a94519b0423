// Concrete valuations along a chain of Path steps (path.h), refined
// (path_refinement.h) or not.
//
// concretisePath goes back from a valuation v in the last step's federation
// (an entry per clock, the zones' dimension; entry 0 the reference clock) to
// the first step. In each step's state it goes back by the delay chooseDelay
// gives in the first zone of the state's federation (none where time may not
// pass) and stores it as the step's delay; across each transition it gives
// the clocks the transition resets the values they had before, chosen in the
// first zone of the source's federation cut by the edges' clock guards, to
// fit the clocks kept. The states of a replayed trace hold one zone each
// (clock guards and invariants hold no disjunction of clock conditions, and
// the replay has no priority stage), so that zone is the one. On return v
// holds the valuation at the entry of the first step, and going forward from
// there, each step's delay and then its successor's transition (guards,
// resets) lead through valuations of the steps' zones to the valuation
// given. A chain replayed from the initial state (trace_generation.h) enters
// its first step with all clocks zero, up to rounding: that step's state is
// the initial one let time pass, whose clocks are equal and bounded below by
// 0 alone, so its delay takes v back to 0. Delays and valuations are doubles:
// a replay of them in exact arithmetic can miss a non-strict bound by a
// rounding error (9e-16 below x >= 2 has been seen), so a check of a concrete
// run needs a tolerance. Nothing happens without a clock besides the
// reference clock. Bug "Trace appears to be infeasible" when a transition's
// clock guards exclude its source's federation: the chain does not hold the
// trace it claims. Evaluation errors pass. The model's code runs against the
// process-wide tables: a chain with a state of a System other than the
// current configuration's (path.h) is refused first, untouched, with Bug
// "Cannot make a path of another configuration of the model concrete".
//
// chooseDelay answers how far back to go from v, in a non-empty zone of
// dimension 2 or more that holds it: to where the clock closest to its lower
// bound meets it, that is where the zone was entered when some clock was
// reset there. When that bound is strict, v goes back less, to a valuation
// between the bound and the next whole value of any clock (v itself when it
// lies there), which lies in the zone's region just above the bound.
#pragma once

#include "dbm/dbm.h"
#include "dbm/valuation.h"

class Path;

void concretisePath(Path* last, dbm::DoubleValuation& valuation);
double chooseDelay(const dbm::dbm_t& zone, const dbm::DoubleValuation& valuation);
