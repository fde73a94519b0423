// The lists of the search options.
//
// Representation: 0 full states, 1 compact states, 2 bit-state hashing
// (an under-approximation), 3 one convex hull per discrete state (an
// over-approximation). Search order: 0 breadth first (a queue), 3 by
// priority (a priority order), 1, 2 and 4 depth first (a stack; 2 and 4
// sort successors by another stage). The lists of representations 0, 1 and
// 3 receive "verifier:REDUCE", true for 1. Given progress measures (a model
// that declares some, with the sweep line on), those lists are sweep-line
// lists over the measures.
//
// newPassedWaitingListFor checks, in this order: a representation above 3
// throws Bug "Representation not supported", a search order outside 0 to 4
// Bug "Order not supported", a negative representation Bug "Representation
// not supported". newPassedListFor throws Bug "Representation not supported"
// outside 0 to 3. The caller owns the list.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/model/system.h"
#include "verifier/search/passed_list.h"
#include "verifier/search/passed_waiting_list.h"

PassedWaitingList* newPassedWaitingListFor(
    int32_t representation, int32_t searchOrder,
    const std::vector<System::ProgressMeasure>& progressMeasures = {});
PassedList* newPassedListFor(int32_t representation);
