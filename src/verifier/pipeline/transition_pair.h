// The item that carries one enabled transition of a state through the
// exploration pipelines: the state and the null-terminated array of the
// edges that make the transition (the empty array for none). Who owns the
// state, and how long the array is valid, is the pipeline's protocol: a
// receiver owns the state unless the transition filter lent it, and an array
// kept beyond the call is interned.
#pragma once

#include <utility>

#include "verifier/model/edge_array.h"

class SymbolicState;

using TransitionPair = std::pair<SymbolicState*, ConstEdgeArray>;
