// Concrete trace generation: replays a symbolic trace from a start state (the
// caller keeps it) through the registry's "successor-filter" and
// "delay-filter" (both required; no extrapolation), one transition at a
// time, keeping after every step the frontier: the states reached, as Path
// steps, each state included in another dropped (of two equal ones the
// later one).
//
// followTrace fills the list with the final frontier. The start state first
// goes through the delay stage (a start state the invariants refuse leaves
// the frontier empty). A step after which no state is left writes a line end
// to standard output, flushes it and throws Bug "Cannot generate the trace".
//
// buildPath answers the last step of the concrete path: the first final
// step whose state satisfies the goal (evaluated on a copy), or without a
// goal the first final step; null when there is none. Evaluation errors
// propagate.
#pragma once

#include <list>

#include "verifier/checker/path.h"
#include "verifier/checker/trace.h"
#include "verifier/model/expression.h"
#include "verifier/search/component_registry.h"

class SymbolicState;

void followTrace(ComponentRegistry& registry, SymbolicState* start, const TraceRef& trace,
                 std::list<PathRef>& frontier);
PathRef buildPath(ComponentRegistry& registry, SymbolicState* start, const TraceRef& trace,
                  const ExpressionRef& goal);
