// SharedSweepLinePassedWaitingList: the passed/waiting list of a model with
// progress measures. It explores in layers of equal progress (the vector of
// every measure's value on a state) over one shared state set, one search
// order per layer, and deletes the states of a layer once the exploration
// has moved past it: it trades time for memory, since a deleted state met
// again is stored and explored again.
//
// Progress u dominates v when u[i] >= v[i] for every measure i. put places
// a successor whose progress dominates the current layer's in the first
// layer from the current one on that dominates it. A successor whose
// progress does not is reached by a regress transition: it is marked
// persistent in the set (and so is a stored state covering it) and placed
// in the first layer after the first one and before the current one that
// dominates it, or else just before the current one. When the layer found
// has another progress, a layer of exactly the successor's is made in
// front of it. get takes the waiting states of the current layer, moving on
// when it is exhausted: an exhausted layer (but the first, the
// minus-infinity layer, which stays) is flushed, its states that are not
// persistent leaving the set, and removed; past the last layer, get starts
// once more from the first, and when nothing waits there either, the first
// layer becomes the current one. release keeps an explored state's key
// locked in its layer until the flush, unless the state is persistent (it
// stays, unlocked) or is to be removed.
//
// The set never reuses keys, whatever "verifier:REUSE_KEYS" says: a state
// that covers an explored state waiting for its layer's flush would
// otherwise take over that state's key and be neither queued nor kept.
//
// Pruning, statistics and the pipeline roles as SimplePassedWaitingList,
// without the prune scan. enumerate answers null, stateCount 0, add throws
// Bug "Not implemented"; clear flushes every layer and starts again from a
// single minus-infinity layer. Properties go to the prototype order, the
// set and the orders of the existing layers; orders of layers made later
// do not get earlier properties. The keys kept by layers live in a pool of
// the list, not in heap blocks of their own.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <memory_resource>
#include <set>
#include <vector>

#include "verifier/model/system.h"
#include "verifier/search/abstract_state_set.h"
#include "verifier/search/cost_pruning.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/state_order.h"
#include "verifier/search/statistics_provider.h"

struct SweepLineLayer {
    std::vector<int32_t> progress;
    std::unique_ptr<StateOrder<StateKey>> order;
    // Explored states whose keys the layer holds locked until its flush.
    std::pmr::set<StateKey> keptKeys;
};

class SharedSweepLinePassedWaitingList final : public PassedWaitingList,
                                               public AbstractStatisticsProvider,
                                               public SymbolicStateReference {
public:
    // Takes the order and the set.
    SharedSweepLinePassedWaitingList(StateOrder<StateKey>* prototypeOrder,
                                     StateSet<StateKey>* stateSet,
                                     const std::vector<System::ProgressMeasure>& measures);
    ~SharedSweepLinePassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    void start() override;
    void finish() override;
    bool put(TransitionPair* pair) override;
    bool get(SymbolicStateReference*& out) override;
    int32_t size() override;
    void retrieve(SymbolicState* out) override { stateSet->retrieve(currentKey, out); }
    void release(bool remove) override;

    pipeline::Source<SymbolicStateReference*>* enumerate() override { return nullptr; }
    bool add(SymbolicState* state) override;
    void clear() override;
    int32_t getStatistic(int32_t id) override;

private:
    using Layers = std::list<SweepLineLayer>;

    // A new layer of the progress, with an empty order.
    Layers::iterator insertLayer(Layers::iterator before,
                                 const std::vector<int32_t>& layerProgress);
    // Unlocks every key of the layer, removing the states that are still
    // members and not persistent.
    void flush(SweepLineLayer& layer);
    // Pops keys from the current layer on, dropping exhausted layers, until
    // one is a member.
    bool findWaiting();

    StateKey currentKey = nullptr;
    const std::unique_ptr<StateOrder<StateKey>> prototypeOrder;
    const std::unique_ptr<StateSet<StateKey>> stateSet;
    std::vector<ExpressionRef> measures;
    // The progress of the state being put.
    std::vector<int32_t> progress;
    std::pmr::unsynchronized_pool_resource keyPool;
    Layers layers;
    Layers::iterator currentLayer;
    CostPruning pruning;
};

// Order code and set kind as newSimplePassedWaitingList; null for others.
PassedWaitingList* newSharedSweepLinePassedWaitingList(
    int32_t orderCode, int32_t setKind, const std::vector<System::ProgressMeasure>& measures);
