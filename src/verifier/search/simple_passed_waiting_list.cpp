/*
 * Pairs a state set, which holds every state and locks the waiting ones, with a search order that
 * holds only their keys. put stores through the shared store helper and pushes the keys it gets.
 * get pops keys until it finds one whose state is still a member, and makes that key current. The
 * list is itself the reference that get hands out, so retrieve and release act on the key of the
 * latest get.
 */
#include "verifier/search/simple_passed_waiting_list.h"

#include <memory>

#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/state_order_codes.h"
#include "verifier/search/state_set_kinds.h"
#include "verifier/search/statistics_collector.h"

SimplePassedWaitingList::SimplePassedWaitingList(StateSet<StateKey>* stateSet,
                                                 StateOrder<StateKey>* order)
    : stateSet(stateSet), order(order) {
    components.add(stateSet);
    components.add(order);
}

SimplePassedWaitingList::~SimplePassedWaitingList() {
    clear();
}

void SimplePassedWaitingList::setProperty(const char* key, void* value) {
    // When pruning takes the property, the countdown restarts at 1000, so the 1001st get after it
    // runs the scan.
    if (pruning.setProperty(key, value)) {
        pruneCountdown = pruneInterval;
    } else if (key == pipeline::keys::system) {
        system = static_cast<System*>(value);
    } else if (key == pipeline::keys::statistics) {
        registerWith(static_cast<StatisticsCollector*>(value),
                     {{1, this, "Passed/Waiting set", "Size", "states"},
                      {2, this, "Passed/Waiting set", "Load", "states"}});
    }
    CompoundPassedWaitingList::setProperty(key, value);
}

bool SimplePassedWaitingList::put(TransitionPair* pair) {
    // push copies the key, so the lambda's local copy may end with the call.
    return store(pair, pruning, *stateSet,
                 [this](SymbolicState* state, StateKey key) { order->push(state, &key); });
}

bool SimplePassedWaitingList::get(SymbolicStateReference*& out) {
    // Short-circuiting keeps -1 from being decremented. A countdown of 0 scans once and leaves -1,
    // so no further scan runs until a new bound arrives.
    if (pruneCountdown >= 0 && pruneCountdown-- == 0) pruneScan();
    for (;;) {
        if (!order->pop(&currentKey)) return false;
        if (stateSet->isMember(currentKey)) break;
        // A waiting key whose state left the set stays locked until it is unlocked here.
        stateSet->unlock(currentKey);
    }
    out = this;
    return true;
}

void SimplePassedWaitingList::release(bool remove) {
    if (remove) stateSet->remove(currentKey);
    stateSet->unlock(currentKey);
}

pipeline::Source<SymbolicStateReference*>* SimplePassedWaitingList::enumerate() {
    return new Enum(stateSet);
}

bool SimplePassedWaitingList::add(SymbolicState* state) {
    StateKey key = nullptr;
    return (stateSet->add(state, false, key, false) & StateSet<StateKey>::added) != 0;
}

void SimplePassedWaitingList::clear() {
    // Draining the order first unlocks every waiting key, so the clear that follows can drop their
    // states. The bound then returns to infinity, which turns pruning off.
    for (StateKey key = nullptr; order->pop(&key);) stateSet->unlock(key);
    stateSet->clear();
    pruning.bound = dbm::infinityValue;
}

int32_t SimplePassedWaitingList::getStatistic(int32_t id) {
    switch (id) {
        case 1:
            return static_cast<int32_t>(stateSet->size());
        case 2:
            return order->size();
        default:
            throw Bug("Unknown statistics ID");
    }
}

void SimplePassedWaitingList::pruneScan() {
    // Without a cost function nothing is pruned; without a system there is
    // no state to read the stored ones into.
    if (pruning.function == nullptr || system == nullptr) return;
    PooledStateGuard state(SymbolicState::create(system));
    const base::Ref<Enumerator<StateKey>> keys(stateSet->enumerate());
    for (StateKey key = nullptr; keys->next(key);) {
        stateSet->retrieve(key, state.get());
        if (pruning.prunes(state.get())) stateSet->remove(key);
    }
}

SimplePassedWaitingList::Enum::Enum(StateSet<StateKey>* stateSet)
    : stateSet(stateSet), enumerator(stateSet->enumerate()) {}

bool SimplePassedWaitingList::Enum::get(SymbolicStateReference*& out) {
    if (!enumerator->next(currentKey)) return false;
    out = this;
    return true;
}

PassedWaitingList* newSimplePassedWaitingList(int32_t orderCode, int32_t setKind) {
    std::unique_ptr<StateSet<StateKey>> set(newStateSetOfKind(setKind));
    std::unique_ptr<StateOrder<StateKey>> order(newStateOrder<StateKey>(orderCode));
    // When either factory fails, the unique_ptrs delete the one that was made; for example, order
    // code 5 with set kind 0 deletes the new set.
    if (!set || !order) return nullptr;
    return new SimplePassedWaitingList(set.release(), order.release());
}
