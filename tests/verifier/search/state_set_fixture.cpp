/*
 * Implements the state-set test base and its helpers. SetUp builds a SmallModel and copies its
 * system and locations. state and retrieved take states from the system's pool and record them so
 * that TearDown can release them, and handOver drops a state from that record. The set kinds wrap
 * makers that send the reduce flag, and prepared sends the system and key-reuse flag before
 * calling start.
 */
#include "state_set_fixture.h"

#include <utility>

#include "dbm/bound.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/convex_hull_state_set.h"
#include "verifier/search/shared_state_set.h"
#include "verifier/search/simple_state_set.h"
#include "verifier/search/storage_state_set.h"

namespace fixture {

void StateSetTest::SetUp() {
    ExplorationTest::SetUp();
    model = std::make_unique<SmallModel>();
    system = model->system.get();
    p0 = model->p0;
    p1 = model->p1;
    q0 = model->q0;
    q1 = model->q1;
}

void StateSetTest::TearDown() {
    // States are released before the model that holds their system is dropped.
    for (SymbolicState* s : made) s->release();
    made.clear();
    model.reset();
    ExplorationTest::TearDown();
}

SymbolicState* StateSetTest::state(const std::vector<Location*>& at, std::vector<int32_t> integers,
                                   const dbm::fed_t& zone, std::vector<int32_t> metas,
                                   int32_t traceIndex, int32_t mustStore) {
    SymbolicState* s = SymbolicState::create(system);
    made.push_back(s);
    for (const Location* location : at) s->setLocation(location->processIndex, location);
    // Values are written by index, so a shorter vector leaves the remaining slots as create left
    // them.
    for (uint32_t k = 0; k < integers.size(); ++k) s->integers[k] = integers[k];
    for (uint32_t k = 0; k < metas.size(); ++k) s->metas[k] = metas[k];
    s->zone = zone;
    s->traceIndex = traceIndex;
    s->mustStore = mustStore;
    return s;
}

SymbolicState* StateSetTest::retrieved(StateSet<StateKey>& set, StateKey key) {
    SymbolicState* out = SymbolicState::create(system);
    made.push_back(out);
    set.retrieve(key, out);
    return out;
}

SymbolicState* StateSetTest::handOver(SymbolicState* given) {
    // Removes every record of the state, so TearDown no longer releases it.
    std::erase(made, given);
    return given;
}

void StateSetTest::useCostHook() {
    SymbolicState::setCostFunction([](SymbolicState* s) { return s->metas[cost]; });
}

dbm::fed_t box(int32_t low, int32_t high) {
    constexpr int32_t x = SmallModel::x, y = SmallModel::y;
    // Dimension 3 covers t(0), x and y. x - 0 <= high and 0 - x <= -low give low <= x <= high, and
    // likewise for y; for example box(1, 4) is 1 <= x, y <= 4, with no bound on x - y.
    return zoneOf(3, {{x, 0, dbm::lessEqual(high)},
                      {0, x, dbm::lessEqual(-low)},
                      {y, 0, dbm::lessEqual(high)},
                      {0, y, dbm::lessEqual(-low)}});
}

namespace {

template <typename Set>
std::function<StateSet<StateKey>*()> withReduce(Set* (*make)(), bool reduce) {
    return [make, reduce] {
        Set* set = make();
        // reduce is copied to a local so that setProperty can be given its address.
        bool value = reduce;
        set->setProperty(pipeline::keys::reduce, &value);
        return set;
    };
}

SimpleStateSet* newSimple() {
    return new SimpleStateSet;
}

}  // namespace

std::vector<SetKind> exactSetKinds() {
    // The two storage kinds and the two simple kinds differ only in the reduce flag; the shared
    // kind is sent no such property.
    return {{"storage, compact", withReduce(newStorageStateSet, true)},
            {"storage, full", withReduce(newStorageStateSet, false)},
            {"shared", [] { return newSharedStateSet(); }},
            {"simple, minimal graph", withReduce(newSimple, true)},
            {"simple, full copy", withReduce(newSimple, false)}};
}

SetKind convexHullKind() {
    return {"convex hull", [] { return newConvexHullStateSet(); }};
}

StateSet<StateKey>* prepared(StateSet<StateKey>* set, System* system, bool reuseKeys) {
    set->setProperty(pipeline::keys::system, system);
    set->setProperty(pipeline::keys::reuseKeys, &reuseKeys);
    // start runs only after both properties are set.
    set->start();
    return set;
}

}  // namespace fixture
