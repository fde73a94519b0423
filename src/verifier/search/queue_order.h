// QueueOrder<Key>: first in, first out; breadth-first exploration.
#pragma once

#include <cstdint>
#include <deque>

#include "verifier/search/state_order.h"

// Keeps keys in a deque, pushing at the back and popping from the front, so keys leave in arrival
// order; push ignores the state, and newEmpty gives a fresh empty queue.
template <typename Key>
class QueueOrder final : public StateOrder<Key> {
public:
    void push(SymbolicState*, const Key* key) override { items.push_back(*key); }
    bool pop(Key* key) override {
        if (items.empty()) return false;
        *key = items.front();
        items.pop_front();
        return true;
    }
    int32_t size() override { return static_cast<int32_t>(items.size()); }
    StateOrder<Key>* newEmpty() override { return new QueueOrder; }

private:
    std::deque<Key> items;
};
