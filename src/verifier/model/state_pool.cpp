/*
 * Deletes each pooled state and lowers the made count by as many.
 */
#include "verifier/model/state_pool.h"

#include "verifier/model/symbolic_state.h"

void StatePool::clear() noexcept {
    for (SymbolicState* state : pooled) delete state;
    made -= static_cast<uint32_t>(pooled.size());
    pooled.clear();
}
