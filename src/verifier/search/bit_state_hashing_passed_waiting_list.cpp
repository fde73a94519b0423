/*
 * Runs a waiting queue over a shared state set, remembering explored states only as bits of a
 * table. put stores the successor in the set with a lock and queues its bit index together with
 * its key. get pops entries until one is still a member and has a clear bit; that entry becomes
 * currentEntry. retrieve and release then act on currentEntry, so each get must be followed by
 * release before the next get.
 */
#include "verifier/search/bit_state_hashing_passed_waiting_list.h"

#include <memory>

#include "verifier/model/exceptions.h"
#include "verifier/search/shared_state_set.h"
#include "verifier/search/state_order_codes.h"
#include "verifier/search/statistics_collector.h"

BitStateHashingPassedWaitingList::BitStateHashingPassedWaitingList(StateSet<StateKey>* stateSet,
                                                                   StateOrder<Key>* order)
    : stateSet(stateSet), order(order) {
    components.add(stateSet);
    components.add(order);
}

BitStateHashingPassedWaitingList::~BitStateHashingPassedWaitingList() {
    clear();
}

void BitStateHashingPassedWaitingList::setProperty(const char* key, void* value) {
    CompoundPassedWaitingList::setProperty(key, value);
    // The bit table reacts only to "verifier:PASSEDSIZE".
    table.setProperty(key, value);
    pruning.setProperty(key, value);
    if (key == pipeline::keys::statistics) {
        registerWith(static_cast<StatisticsCollector*>(value),
                     {{1, this, "Passed/Waiting set", "Load", "states"}});
    }
}

void BitStateHashingPassedWaitingList::start() {
    CompoundPassedWaitingList::start();
    // The table is allocated here, after the property broadcast, so a size set there takes effect.
    table.allocate();
}

bool BitStateHashingPassedWaitingList::put(TransitionPair* pair) {
    return store(pair, pruning, *stateSet, [this](SymbolicState* state, StateKey key) {
        // The bit index is computed once, at queueing, and travels with the key.
        const Key entry(table.indexOf(state), key);
        order->push(state, &entry);
    });
}

bool BitStateHashingPassedWaitingList::get(SymbolicStateReference*& out) {
    for (;;) {
        if (!order->pop(&currentEntry)) return false;
        // An entry is skipped if its state has left the set or an explored state already set its
        // index. The lock taken at put is still released for a skipped entry.
        if (stateSet->isMember(currentEntry.second) && !table.test(currentEntry.first)) break;
        stateSet->unlock(currentEntry.second);
    }
    out = this;
    return true;
}

void BitStateHashingPassedWaitingList::release(bool remove) {
    // Unless remove is set, the bit is set so that later states with this index are skipped by
    // get.
    if (!remove) table.set(currentEntry.first);
    stateSet->remove(currentEntry.second);
    stateSet->unlock(currentEntry.second);
}

bool BitStateHashingPassedWaitingList::add(SymbolicState* state) {
    return table.set(table.indexOf(state));
}

void BitStateHashingPassedWaitingList::clear() {
    // Each queued key holds a lock, so every pop is paired with an unlock before the set is
    // emptied.
    for (Key entry; order->pop(&entry);) stateSet->unlock(entry.second);
    stateSet->clear();
    table.clear();
    pruning.bound = dbm::infinityValue;
}

int32_t BitStateHashingPassedWaitingList::getStatistic(int32_t id) {
    if (id != 1) throw Bug("Unknown statistics ID");
    return order->size();
}

PassedWaitingList* newBitStateHashingPassedWaitingList(int32_t orderCode) {
    using Key = BitStateHashingPassedWaitingList::Key;
    std::unique_ptr<StateOrder<Key>> order(newStateOrder<Key>(orderCode));
    // An unknown order code yields no list. Otherwise release hands the order to the new list,
    // which owns it.
    if (!order) return nullptr;
    return new BitStateHashingPassedWaitingList(newSharedStateSet(), order.release());
}
