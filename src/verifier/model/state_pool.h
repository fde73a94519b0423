// StatePool: the symbolic states of one System that wait to be reused, and
// the count of every state made for it. take hands out the state given back
// last, or a new one; pooled states keep their contents. Giving a state back
// never allocates (the capacity covers every state made), so it is safe on
// any exceptional exit. Every state made must be back in the pool when it is
// cleared or goes: both delete the pooled states.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SymbolicState;

class StatePool {
public:
    StatePool() = default;
    StatePool(const StatePool&) = delete;
    StatePool& operator=(const StatePool&) = delete;
    ~StatePool() { clear(); }

    // The state given back last; when none waits, the one make() answers.
    template <typename Make>
    SymbolicState* take(Make make) {
        if (!pooled.empty()) {
            SymbolicState* state = pooled.back();
            pooled.pop_back();
            return state;
        }
        if (pooled.capacity() <= made) pooled.reserve(2 * static_cast<size_t>(made) + 8);
        SymbolicState* state = make();
        ++made;
        return state;
    }
    void giveBack(SymbolicState* state) noexcept { pooled.push_back(state); }
    void clear() noexcept;

    uint32_t pooledCount() const { return static_cast<uint32_t>(pooled.size()); }
    uint32_t madeCount() const { return made; }

private:
    // The state given back last at the back.
    std::vector<SymbolicState*> pooled;
    uint32_t made = 0;
};
