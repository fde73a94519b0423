// SimplePassedList: a passed list over a state set (a StorageStateSet or a
// ConvexHullStateSet), which it owns and to which it forwards start, finish
// and every property. A state is passed when the set covers it (a convex-hull
// set may enlarge the state it is asked about, and the enlarged state goes
// on).
#pragma once

#include <cstdint>
#include <memory>

#include "verifier/search/abstract_state_set.h"
#include "verifier/search/passed_list.h"

class SimplePassedList final : public PassedList {
public:
    // Takes the set.
    explicit SimplePassedList(StateSet<StateKey>* stateSet) : stateSet(stateSet) {}

    void start() override { stateSet->start(); }
    void finish() override { stateSet->finish(); }
    void setProperty(const char* key, void* value) override { stateSet->setProperty(key, value); }
    bool put(TransitionPair* pair) override;
    void clear() override { stateSet->clear(); }
    int32_t add(SymbolicState* state) override;

private:
    const std::unique_ptr<StateSet<StateKey>> stateSet;
};

// Over a new StorageStateSet, and over a new ConvexHullStateSet.
PassedList* newStoragePassedList();
PassedList* newConvexHullPassedList();
