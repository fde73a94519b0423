#include <gtest/gtest.h>

#include <vector>

#include "model_fixture.h"
#include "verifier/model/state_pool.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"

namespace {

using fixture::SmallModel;

using StatePools = fixture::ModelTablesTest;

// New states are made only while none waits; the pool hands them out again
// last given back first, and clearing deletes the waiting ones.
TEST_F(StatePools, MakesStatesOnlyWhenNoneWaits) {
    SmallModel model;
    System* system = model.system.get();
    StatePool& pool = system->getStatePool();
    std::vector<SymbolicState*> taken;
    for (int k = 0; k < 20; ++k) taken.push_back(SymbolicState::create(system));
    EXPECT_EQ(pool.madeCount(), 20u);
    EXPECT_EQ(pool.pooledCount(), 0u);

    for (SymbolicState* state : taken) state->release();
    EXPECT_EQ(pool.pooledCount(), 20u);
    for (auto last = taken.rbegin(); last != taken.rend(); ++last) {
        EXPECT_EQ(SymbolicState::create(system), *last);
    }
    EXPECT_EQ(pool.madeCount(), 20u);
    EXPECT_EQ(pool.pooledCount(), 0u);

    for (SymbolicState* state : taken) state->release();
    pool.clear();
    EXPECT_EQ(pool.pooledCount(), 0u);
    EXPECT_EQ(pool.madeCount(), 0u);
}

}  // namespace
