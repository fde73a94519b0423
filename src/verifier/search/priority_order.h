// PriorityOrder<Key>: the smallest priority first, computed from each pushed
// state by the function of "verifier:PRIORITYFUNCTION"; among equal
// priorities the Key pushed last comes first (a stack per priority), unless
// "verifier:RANDOMISE" arrived with a non-null value (whatever it points
// to): then each push goes to the front or the back of its priority's list
// as rand() is even or odd.
//
// Without a priority function every state has priority 0: newEmpty gives an
// order with default settings (no function, no randomising), and such an
// order may still receive pushes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>

#include "verifier/pipeline/keys.h"
#include "verifier/search/state_order.h"

template <typename Key>
class PriorityOrder final : public StateOrder<Key> {
public:
    using PriorityFunction = int32_t (*)(SymbolicState*);

    void setProperty(const char* key, void* value) override {
        if (key == pipeline::keys::randomise) {
            randomise = value != nullptr;
        } else if (key == pipeline::keys::priorityFunction) {
            priorityFunction = reinterpret_cast<PriorityFunction>(value);
        }
    }

    void push(SymbolicState* state, const Key* key) override {
        const int32_t priority = priorityFunction == nullptr ? 0 : priorityFunction(state);
        std::deque<Key>& bucket = buckets[priority];
        if (randomise && std::rand() % 2 != 0) {
            bucket.push_back(*key);
        } else {
            bucket.push_front(*key);
        }
        ++count;
    }

    bool pop(Key* key) override {
        if (count == 0) return false;
        const auto first = buckets.begin();
        *key = first->second.front();
        first->second.pop_front();
        if (first->second.empty()) buckets.erase(first);
        --count;
        return true;
    }

    int32_t size() override { return count; }
    StateOrder<Key>* newEmpty() override { return new PriorityOrder; }

private:
    int32_t count = 0;
    std::map<int32_t, std::deque<Key>> buckets;
    bool randomise = false;
    PriorityFunction priorityFunction = nullptr;
};
