// PooledStateGuard: holds a state just taken from its System's pool and
// gives it back when the guard goes, unless keep handed the state on. Every
// taker whose filling of a state may throw uses one, so that an error never
// loses a pooled state.
#pragma once

#include "verifier/model/symbolic_state.h"

class PooledStateGuard {
public:
    explicit PooledStateGuard(SymbolicState* state) noexcept : state(state) {}
    PooledStateGuard(const PooledStateGuard&) = delete;
    PooledStateGuard& operator=(const PooledStateGuard&) = delete;
    ~PooledStateGuard() {
        if (state != nullptr) state->release();
    }

    SymbolicState* get() const noexcept { return state; }
    // The caller owns the state from now on.
    SymbolicState* keep() noexcept {
        SymbolicState* kept = state;
        state = nullptr;
        return kept;
    }

private:
    SymbolicState* state;
};
