// SimplePassedWaitingList: the passed/waiting list over a StorageStateSet or
// a ConvexHullStateSet and a search order of their keys.
//
// put adds the successor to the set with a lock; a state whose key was
// locked is queued, and one the set does not cover goes on to the sink. A
// state added without a key of its own is not queued: its waiting position
// is the one of a waiting entry it replaced (key reuse) or enlarged (convex
// hull). get skips, and unlocks, the keys whose states left the set while
// waiting. release removes the state from the set when asked, and unlocks
// its key.
//
// Pruning: with a cost function ("verifier:PRUNING") and a finite bound
// ("verifier:MINCOST", 1073741823 standing for none), put rejects a
// successor whose cost reaches the bound, and the 1001st get after a finite
// bound arrived first removes from the set every stored state whose cost
// reaches it (each later finite bound starts the count again).
//
// Statistics: 1 the stored states ("Passed/Waiting set", "Size"), 2 the
// waiting keys ("Load"); other ids throw Bug "Unknown statistics ID".
// The list's set and order are its components; the order hears every
// broadcast first. Deleting the list clears it first.
#pragma once

#include <cstdint>

#include "base/ref.h"
#include "verifier/search/abstract_state_set.h"
#include "verifier/search/cost_pruning.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/state_order.h"
#include "verifier/search/statistics_provider.h"

class System;

class SimplePassedWaitingList final : public CompoundPassedWaitingList,
                                      public AbstractStatisticsProvider,
                                      public SymbolicStateReference {
public:
    // Takes both.
    SimplePassedWaitingList(StateSet<StateKey>* stateSet, StateOrder<StateKey>* order);
    ~SimplePassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;
    bool get(SymbolicStateReference*& out) override;
    int32_t size() override { return order->size(); }
    void retrieve(SymbolicState* out) override { stateSet->retrieve(currentKey, out); }
    void release(bool remove) override;

    pipeline::Source<SymbolicStateReference*>* enumerate() override;
    bool add(SymbolicState* state) override;
    void clear() override;
    int32_t stateCount() override { return static_cast<int32_t>(stateSet->size()); }
    int32_t getStatistic(int32_t id) override;

    // A source over the stored states of a set, whose references read them
    // and ignore release.
    class Enum final : public pipeline::Source<SymbolicStateReference*>,
                       public SymbolicStateReference {
    public:
        explicit Enum(StateSet<StateKey>* stateSet);
        bool get(SymbolicStateReference*& out) override;
        void retrieve(SymbolicState* out) override { stateSet->retrieve(currentKey, out); }
        void release(bool) override {}

    private:
        StateSet<StateKey>* const stateSet;
        const base::Ref<Enumerator<StateKey>> enumerator;
        StateKey currentKey = nullptr;
    };

private:
    static constexpr int32_t pruneInterval = 1000;

    void pruneScan();

    StateSet<StateKey>* const stateSet;
    StateOrder<StateKey>* const order;
    StateKey currentKey = nullptr;
    System* system = nullptr;
    CostPruning pruning;
    // get counts down to the prune scan from a new bound; -1 when none is due.
    int32_t pruneCountdown = -1;
};

// Order code 0 a queue, 1 a stack, 2 a priority order; set kind 0 a
// StorageStateSet, 1 a ConvexHullStateSet, any other kind no list (null).
PassedWaitingList* newSimplePassedWaitingList(int32_t orderCode, int32_t setKind);
