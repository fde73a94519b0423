// The search order of a list factory's order code: 0 QueueOrder (breadth
// first), 1 StackOrder (depth first), 2 PriorityOrder; null for any other
// code. The caller owns the order.
#pragma once

#include <cstdint>

#include "verifier/search/priority_order.h"
#include "verifier/search/queue_order.h"
#include "verifier/search/stack_order.h"

template <typename Key>
StateOrder<Key>* newStateOrder(int32_t orderCode) {
    switch (orderCode) {
        case 0:
            return new QueueOrder<Key>;
        case 1:
            return new StackOrder<Key>;
        case 2:
            return new PriorityOrder<Key>;
        default:
            return nullptr;
    }
}
