/*
 * put evaluates each successor's progress, finds or makes the layer for it, adds it to the shared
 * set and queues it there; get pops from the current layer on through findWaiting. Layers live in
 * a std::list, so currentLayer and other layer iterators stay valid while layers are inserted or
 * erased. flush is the one place that unlocks a layer's keys and removes its states, used by
 * findWaiting, clear and the destructor.
 */
#include "verifier/search/shared_sweep_line_passed_waiting_list.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "dbm/bound.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/progress_expression.h"
#include "verifier/search/state_order_codes.h"
#include "verifier/search/state_set_kinds.h"
#include "verifier/search/statistics_collector.h"

using Flags = StateSet<StateKey>::AddFlags;

namespace {

bool dominates(const std::vector<int32_t>& u, const std::vector<int32_t>& v) {
    // std::equal with four iterators also answers false when the lengths differ. Example: {3,1}
    // dominates {2,1}, while neither of {3,0} and {2,1} dominates the other.
    return std::equal(u.begin(), u.end(), v.begin(), v.end(), std::greater_equal<>());
}

}  // namespace

SharedSweepLinePassedWaitingList::SharedSweepLinePassedWaitingList(
    StateOrder<StateKey>* prototypeOrder, StateSet<StateKey>* stateSet,
    const std::vector<System::ProgressMeasure>& progressMeasures)
    : prototypeOrder(prototypeOrder), stateSet(stateSet) {
    for (const System::ProgressMeasure& m : progressMeasures) {
        // A guarded measure is wrapped to give minus infinity where its guard is 0.
        measures.push_back(m.guard ? ExpressionRef(new ProgressExpression(m.guard, m.measure))
                                   : m.measure);
    }
    progress.resize(measures.size());
    // clear leaves the single minus-infinity layer current, which every progress dominates.
    clear();
}

SharedSweepLinePassedWaitingList::~SharedSweepLinePassedWaitingList() {
    for (SweepLineLayer& layer : layers) flush(layer);
    layers.clear();
}

void SharedSweepLinePassedWaitingList::setProperty(const char* key, void* value) {
    prototypeOrder->setProperty(key, value);
    // Whatever value arrives, the set is told not to reuse keys.
    if (key == pipeline::keys::reuseKeys) {
        bool never = false;
        stateSet->setProperty(key, &never);
    } else {
        stateSet->setProperty(key, value);
    }
    for (SweepLineLayer& layer : layers) layer.order->setProperty(key, value);

    // Ids 1 and 2 are those getStatistic answers; this key is not passed to the pruning.
    if (key == pipeline::keys::statistics) {
        registerWith(static_cast<StatisticsCollector*>(value),
                     {{1, this, "Passed/Waiting set", "Size", "states"},
                      {2, this, "Passed/Waiting set", "Load", "states"}});
    } else {
        pruning.setProperty(key, value);
    }
}

void SharedSweepLinePassedWaitingList::start() {
    stateSet->start();
    for (SweepLineLayer& layer : layers) layer.order->start();
}

void SharedSweepLinePassedWaitingList::finish() {
    stateSet->finish();
    for (SweepLineLayer& layer : layers) layer.order->finish();
}

bool SharedSweepLinePassedWaitingList::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    // A pruned state returns to its pool through the guard and is not accepted.
    if (pruning.prunes(state)) return false;
    for (size_t i = 0; i < measures.size(); ++i) progress[i] = measures[i]->evaluate(state);

    // A regress searches from the second layer up to the current one; when the current is the
    // first, the range is emptied so a new layer goes just before it. Example: layers -inf, {0},
    // {2} with {2} current and progress {1}: {0} does not dominate {1}, so a layer {1} is made
    // before {2}.
    const bool regress = !dominates(progress, currentLayer->progress);
    Layers::iterator from = regress ? std::next(layers.begin()) : currentLayer;
    Layers::iterator to = regress ? currentLayer : layers.end();
    if (regress && currentLayer == layers.begin()) from = to;
    Layers::iterator layer = std::find_if(
        from, to, [&](const SweepLineLayer& l) { return dominates(l.progress, progress); });
    // The new layer goes in front of the layer found, or at the end when none dominates.
    if (layer == to || layer->progress != progress) {
        layer = insertLayer(layer, progress);
        layer->order->start();
    }

    StateKey key = nullptr;
    const int32_t flags = stateSet->add(state, true, key, regress);
    // An explored state that absorbed this one (convex hull) is explored
    // again.
    if ((flags & Flags::locked) != 0 ||
        ((flags & Flags::added) != 0 && key != nullptr && layer->keptKeys.erase(key) != 0)) {
        layer->order->push(state, &key);
    }
    // Only a newly added state is kept from its pool and lent to the sink.
    if ((flags & Flags::added) == 0) return false;
    owned.keep();
    sink->put(pair);
    return true;
}

bool SharedSweepLinePassedWaitingList::get(SymbolicStateReference*& out) {
    // A failed search is retried once from the first layer, since regress transitions may have
    // filled layers behind the current one.
    if (!findWaiting()) {
        currentLayer = layers.begin();
        if (!findWaiting()) {
            // Nothing waits: later successors are placed from the first
            // layer on.
            currentLayer = layers.begin();
            return false;
        }
    }
    out = this;
    return true;
}

int32_t SharedSweepLinePassedWaitingList::size() {
    int32_t waiting = 0;
    for (SweepLineLayer& layer : layers) waiting += layer.order->size();
    return waiting;
}

void SharedSweepLinePassedWaitingList::release(bool remove) {
    if (stateSet->isMarked(currentKey)) {
        stateSet->unlock(currentKey);
    } else if (remove) {
        stateSet->remove(currentKey);
        stateSet->unlock(currentKey);
    } else {
        currentLayer->keptKeys.insert(currentKey);
    }
}

bool SharedSweepLinePassedWaitingList::add(SymbolicState*) {
    throw Bug("Not implemented");
}

void SharedSweepLinePassedWaitingList::clear() {
    for (SweepLineLayer& layer : layers) flush(layer);
    layers.clear();
    currentLayer =
        insertLayer(layers.end(), std::vector<int32_t>(measures.size(), -dbm::infinityValue));
    pruning.bound = dbm::infinityValue;
}

int32_t SharedSweepLinePassedWaitingList::getStatistic(int32_t id) {
    switch (id) {
        case 1:
            return static_cast<int32_t>(stateSet->size());
        case 2:
            return size();
        default:
            throw Bug("Unknown statistics ID");
    }
}

SharedSweepLinePassedWaitingList::Layers::iterator SharedSweepLinePassedWaitingList::insertLayer(
    Layers::iterator before, const std::vector<int32_t>& layerProgress) {
    return layers.insert(
        before, SweepLineLayer{layerProgress,
                               std::unique_ptr<StateOrder<StateKey>>(prototypeOrder->newEmpty()),
                               std::pmr::set<StateKey>(&keyPool)});
}

void SharedSweepLinePassedWaitingList::flush(SweepLineLayer& layer) {
    // Every queued or kept key holds a lock that is dropped here; only members that are not
    // persistent leave the set.
    const auto drop = [&](StateKey key) {
        if (stateSet->isMember(key) && !stateSet->isMarked(key)) stateSet->remove(key);
        stateSet->unlock(key);
    };
    for (StateKey key = nullptr; layer.order->pop(&key);) drop(key);
    for (StateKey key : layer.keptKeys) drop(key);
    layer.keptKeys.clear();
}

bool SharedSweepLinePassedWaitingList::findWaiting() {
    while (currentLayer != layers.end()) {
        while (currentLayer->order->pop(&currentKey)) {
            // Keys whose states have left the set are unlocked and skipped.
            if (stateSet->isMember(currentKey)) return true;
            stateSet->unlock(currentKey);
        }
        // The first layer is passed over but never flushed or erased.
        if (currentLayer == layers.begin()) {
            ++currentLayer;
        } else {
            flush(*currentLayer);
            currentLayer = layers.erase(currentLayer);
        }
    }
    return false;
}

PassedWaitingList* newSharedSweepLinePassedWaitingList(
    int32_t orderCode, int32_t setKind, const std::vector<System::ProgressMeasure>& measures) {
    std::unique_ptr<StateSet<StateKey>> set(newStateSetOfKind(setKind));
    std::unique_ptr<StateOrder<StateKey>> order(newStateOrder<StateKey>(orderCode));
    // If either could not be made, the unique_ptrs free the other.
    if (!set || !order) return nullptr;
    return new SharedSweepLinePassedWaitingList(order.release(), set.release(), measures);
}
