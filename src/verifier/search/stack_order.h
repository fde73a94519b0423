// StackOrder<Key>: last in, first out; depth-first exploration.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/search/state_order.h"

// Keeps only the keys, in a vector whose back is the top. push appends a copy and ignores the
// state, and pop takes the back off, so the newest waiting state is explored first.
template <typename Key>
class StackOrder final : public StateOrder<Key> {
public:
    void push(SymbolicState*, const Key* key) override { items.push_back(*key); }
    bool pop(Key* key) override {
        if (items.empty()) return false;
        *key = items.back();
        items.pop_back();
        return true;
    }
    int32_t size() override { return static_cast<int32_t>(items.size()); }
    StateOrder<Key>* newEmpty() override { return new StackOrder; }

private:
    std::vector<Key> items;
};
