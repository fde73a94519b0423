// The cost functions of optimal traces, installed by the model checker's
// configuration for its criterion (process_configuration.h):
//
//   elapsedTimeCost  the least lower bound of the clock "#tau" over the zones
//                    of the state's federation, 1073741823 for an empty one
//                    (fastest traces)
//   depthCost        the value of the meta variable "#depth": the number of
//                    transitions taken (shortest traces)
#pragma once

#include <cstdint>

class SymbolicState;

int32_t elapsedTimeCost(SymbolicState* state);
int32_t depthCost(SymbolicState* state);
