// Helpers for the state-set and list tests, over the compiled-model fixture:
//
//   StateSetTest  a test base over SmallModel (model_fixture.h): the
//                 processes P and Q, the clocks t(0), x, y, the integers i, j
//                 and the metas m, #hidden (the cost); it
//                 makes states of chosen locations, values and zones and
//                 gives them back to the pool after the test (unless
//                 handed over to the code under test). With
//                 useCostHook the state's cost is its meta cost.
//   box           the zone where x and y lie within [low, high]
//   SetKind       a named maker of a configured, empty state set, and the
//                 kinds that store states exactly (all but convex hull)
//   prepared      sends a set "verifier:SYSTEM" and "verifier:REUSE_KEYS",
//                 then starts it
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "dbm/fed.h"
#include "exploration_fixture.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/search/abstract_state_set.h"

namespace fixture {

// SmallModel's system; the state's cost is its meta #hidden under useCostHook.
class StateSetTest : public ExplorationTest {
protected:
    static constexpr int32_t i = SmallModel::i;
    static constexpr int32_t j = SmallModel::j;
    static constexpr int32_t m = SmallModel::m;
    static constexpr int32_t cost = SmallModel::hidden;

    void SetUp() override;
    void TearDown() override;

    // A state at the locations (one per process) with the integers {i, j},
    // the zone, and the metas {m, #hidden}; trace index and mustStore as
    // given.
    SymbolicState* state(const std::vector<Location*>& at, std::vector<int32_t> integers,
                         const dbm::fed_t& zone, std::vector<int32_t> metas = {0, 0},
                         int32_t traceIndex = -1, int32_t mustStore = 1);
    // A state from the pool with the set's state of the key written in.
    SymbolicState* retrieved(StateSet<StateKey>& set, StateKey key);
    // The caller owns the state from now on: the test no longer gives it
    // back.
    SymbolicState* handOver(SymbolicState* made);
    static void useCostHook();

    std::unique_ptr<SmallModel> model;
    System* system;
    Location* p0;
    Location* p1;
    Location* q0;
    Location* q1;

private:
    std::vector<SymbolicState*> made;
};

dbm::fed_t box(int32_t low, int32_t high);

struct SetKind {
    std::string name;
    std::function<StateSet<StateKey>*()> make;
};
std::vector<SetKind> exactSetKinds();
SetKind convexHullKind();

StateSet<StateKey>* prepared(StateSet<StateKey>* set, System* system, bool reuseKeys = false);

}  // namespace fixture
