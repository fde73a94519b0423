// The one question the byte code asks of a symbolic state's zone: does its
// federation hold a point with x_i - x_j within the raw bound (some zone not
// empty meets it; an empty federation answers false)? It only tests: the
// zone is never changed, since guards run on shared, live states. Defined
// with SymbolicState, in its own file.
#pragma once

#include <cstdint>

#include "dbm/bound.h"

class SymbolicState;

bool zoneSatisfies(SymbolicState* state, int32_t i, int32_t j, dbm::raw_bound_t bound);
