// A test and timing driver that explores a model to the end through a
// passed/waiting list: the list's waiting states go through the transition,
// lazy copy, successor and delay filters, and their successors back into
// the list, as the reachability check does; the list's accepted pairs end
// in a sink that gives their states back. For the random
// depth-first order (search order 2) the successors of each state reach the
// delay filter shuffled, from a fixed seed.
//
// The list comes from the options (representation, search order); the
// initial state enters delayed, with mustStore set, and each explored state
// is released with remove = not mustStore. Afterwards, enumerated counts the
// stored states that the list's enumeration reads back, -1 when the list
// cannot enumerate, or -2 when it reads one state back twice.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "verifier/model/system.h"
#include "verifier/search/passed_waiting_list.h"

namespace fixture {

struct ExplorationOptions {
    int32_t representation = 1;
    int32_t searchOrder = 0;
    int32_t reductionLevel = 1;
    int32_t hashBits = 20;
    // Sees each state taken from the list, before it is explored.
    std::function<void(SymbolicState*)> visit;
};

struct Exploration {
    uint64_t explored = 0;  // states taken from the list
    int32_t stored = 0;     // the list's stateCount at the end
    int64_t enumerated = -1;
};

// Keeps the list alive in list when given, for measuring it.
Exploration explore(System* system, const ExplorationOptions& options,
                    std::unique_ptr<PassedWaitingList>* list = nullptr);

}  // namespace fixture
