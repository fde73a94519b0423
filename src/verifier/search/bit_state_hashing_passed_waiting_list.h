// BitStateHashingPassedWaitingList: the passed/waiting list of the bit-state
// representation, an under-approximation. Passed states are kept only as
// bits of a BitStateTable; the SharedStateSet holds the waiting states, each
// queued with its bit index.
//
// put adds the successor to the set with a lock and queues {bit index, key}
// when its key was locked; the table is not read. get skips (and unlocks)
// the entries whose state left the set or whose bit is set: a state whose
// index an explored state already has is not explored. release sets the
// state's bit unless remove, and in every case takes the state out of the
// set and unlocks it. The table is allocated by start (after the broadcast),
// and "verifier:PASSEDSIZE" (after the broadcast) sets its size. add sets a
// state's bit, true when it was clear; clear also zeroes the table.
// enumerate answers null and stateCount 0. Pruning as in
// SimplePassedWaitingList, without the scan. Statistics: 1 the waiting keys
// ("Passed/Waiting set", "Load").
#pragma once

#include <cstdint>
#include <utility>

#include "verifier/search/abstract_state_set.h"
#include "verifier/search/bit_state_table.h"
#include "verifier/search/cost_pruning.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/state_order.h"
#include "verifier/search/statistics_provider.h"

class BitStateHashingPassedWaitingList final : public CompoundPassedWaitingList,
                                               public AbstractStatisticsProvider,
                                               public SymbolicStateReference {
public:
    using Key = std::pair<uint32_t, StateKey>;

    // Takes both.
    BitStateHashingPassedWaitingList(StateSet<StateKey>* stateSet, StateOrder<Key>* order);
    ~BitStateHashingPassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(TransitionPair* pair) override;
    bool get(SymbolicStateReference*& out) override;
    int32_t size() override { return order->size(); }
    void retrieve(SymbolicState* out) override { stateSet->retrieve(currentEntry.second, out); }
    void release(bool remove) override;

    pipeline::Source<SymbolicStateReference*>* enumerate() override { return nullptr; }
    bool add(SymbolicState* state) override;
    void clear() override;
    int32_t getStatistic(int32_t id) override;

private:
    BitStateTable table;
    StateSet<StateKey>* const stateSet;
    StateOrder<Key>* const order;
    Key currentEntry{0, nullptr};
    CostPruning pruning;
};

// The order of the order code (state_order_codes.h) over a new SharedStateSet.
PassedWaitingList* newBitStateHashingPassedWaitingList(int32_t orderCode);
