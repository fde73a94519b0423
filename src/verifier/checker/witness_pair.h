// WitnessPair: what a liveness or leads-to search reports, as trace indices
// (-1 without a trace store): the path state where a cycle begins and the
// state that closes it, or twice the last state of a path that ends in a
// deadlock or an unbounded delay.
#pragma once

#include <cstdint>
#include <utility>

using WitnessPair = std::pair<int32_t, int32_t>;
