/*
 * The list keeps its states in the shared CSS under its two owner numbers and pushes the entries'
 * addresses into the order as keys. An entry can be freed (by covered or dropOwners) or become
 * passed while its key still waits, so get checks the owner of each popped key. Every key leaving
 * the order goes through unqueue, which lets a freed entry's memory be deallocated. current holds
 * the entry between get and release, and retrieve reads it.
 */
#include "verifier/search/css_passed_waiting_list.h"

#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/statistics_collector.h"

namespace {

CSS::Entry* entryOf(StateKey key) {
    return static_cast<CSS::Entry*>(const_cast<void*>(key));
}

}  // namespace

// On a fresh store, passed gets owner 1 and waiting gets owner 2; owners is built after both
// fields are set.
CSSPassedWaitingList::CSSPassedWaitingList(CSS* css, StateOrder<StateKey>* order)
    : css(css),
      order(order),
      passedOwner(css->newOwner()),
      waitingOwner(css->newOwner()),
      owners{passedOwner, waitingOwner} {}

CSSPassedWaitingList::~CSSPassedWaitingList() {
    // Without this, the shared store would keep this list's entries under owner numbers that
    // nothing uses any more.
    clear();
}

void CSSPassedWaitingList::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::statistics) {
        registerWith(static_cast<StatisticsCollector*>(value),
                     {{1, this, "Passed/Waiting set", "Size", "states"},
                      {2, this, "Passed/Waiting set", "Load", "states"}});
    }
}

bool CSSPassedWaitingList::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    // Even when the state is covered, entries of the owners that it dominates and that come before
    // the first cover are freed. A covered state goes back to its pool through the guard.
    if (css->covered(owned.get(), owners, owners, true)) return false;
    owned.keep();
    return storeWaiting(pair);
}

bool CSSPassedWaitingList::storeWaiting(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    // The entry is stored as queued so that its memory outlives a free until the order hands the
    // key back.
    const StateKey key = css->store(owned.get(), waitingOwner, true);
    order->push(owned.get(), &key);
    owned.keep();
    // Answers true whatever the sink answers.
    sink->put(pair);
    return true;
}

bool CSSPassedWaitingList::get(SymbolicStateReference*& out) {
    for (StateKey key = nullptr; order->pop(&key);) {
        CSS::Entry* entry = entryOf(key);
        // A popped key whose entry is now passed or free is skipped, and its memory is reclaimed
        // if it was freed.
        if (entry->owner() == waitingOwner) {
            current = entry;
            out = this;
            return true;
        }
        css->unqueue(entry);
    }
    return false;
}

void CSSPassedWaitingList::release(bool remove) {
    // A covered call between get and release may already have freed current; then only the queued
    // flag is handled.
    if (current->owner() != 0) css->changeOwner(current, remove ? 0 : passedOwner);
    css->unqueue(current);
    current = nullptr;
}

pipeline::Source<SymbolicStateReference*>* CSSPassedWaitingList::enumerate() {
    return new Enum(css.get(), owners);
}

bool CSSPassedWaitingList::add(SymbolicState* state) {
    // Unlike put, the walk does not stop at the first cover, so every entry the state dominates is
    // freed before the answer.
    if (css->covered(state, owners, owners, false)) return false;
    css->store(state, passedOwner, false);
    return true;
}

void CSSPassedWaitingList::clear() {
    // Unqueueing first clears the queued flags, so dropOwners can deallocate each freed entry at
    // once.
    for (StateKey key = nullptr; order->pop(&key);) css->unqueue(entryOf(key));
    css->dropOwners(owners, 0);
}

int32_t CSSPassedWaitingList::stateCount() {
    return static_cast<int32_t>(css->count(passedOwner) + css->count(waitingOwner));
}

int32_t CSSPassedWaitingList::getStatistic(int32_t id) {
    switch (id) {
        case 1:
            return stateCount();
        case 2:
            return size();
        default:
            throw Bug("Unknown statistics ID");
    }
}

CSSPassedWaitingList::Enum::Enum(CSS* css, const CSS::Owners& owners)
    : css(css), owners(owners), keys(css->enumerate()) {}

bool CSSPassedWaitingList::Enum::get(SymbolicStateReference*& out) {
    for (StateKey key = nullptr; keys->next(key);) {
        current = entryOf(key);
        if (owners.contains(current->owner())) {
            out = this;
            return true;
        }
    }
    return false;
}

// The first entry of the same discrete part decides the outcome. If its zone includes the
// successor's, the successor is rejected. If the zones are incomparable, the successor becomes
// their convex hull. In that case, and when the successor's zone includes the entry's, the old
// entry is freed and the successor is stored as waiting.
bool CHPassedWaitingList::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    if (CSS::Entry* entry = css->find(state, owners)) {
        switch (css->parts().looseRelation(*entry, *state)) {
            case dbm::Subset:
            case dbm::Equal:
                return false;
            case dbm::Different:
                css->parts().hullInto(*state, *entry);
                break;
            default:
                break;
        }
        // A queued entry freed here keeps its memory until get pops its key.
        css->free(entry);
    }
    owned.keep();
    return storeWaiting(pair);
}
