// The cost functions of optimal traces, installed by the model checker's
// configuration for its criterion (process_configuration.h):
//
//   elapsedTimeCost  the least lower bound of the clock "#tau" over the zones
//                    of the state's federation, 1073741823 for an empty one
//                    (fastest traces)
//   depthCost        the value of the meta variable "#depth": the number of
//                    transitions taken (shortest traces)
//   latestTimeCost   the largest upper bound of "#tau" over the zones,
//                    -1073741823 for an empty federation and 1073741823 when
//                    a zone leaves it unbounded: the cost of a slowest trace,
//                    which no criterion installs
//
// The time costs need "#tau" in the clock table, the depth cost "#depth".
#pragma once

#include <cstdint>

class SymbolicState;

int32_t elapsedTimeCost(SymbolicState* state);
int32_t depthCost(SymbolicState* state);
int32_t latestTimeCost(SymbolicState* state);
