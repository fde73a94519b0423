/*
 * Runs one exploration per call with a pipeline built on the spot: transition, lazy copy and
 * successor filters, a Shuffle for search order 2, and the delay filter into a list made for the
 * representation and search order. The list's output ends in Release, which gives each state back.
 * The loop drains the list and flushes the shuffle after each state, so the successors of one
 * state reach the delay filter in a random order that repeats from run to run. It answers the
 * numbers of explored, stored and enumerated states. When keep is given, the list moves to it.
 */
#include "explorer.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace fixture {
namespace {

// Holds the pairs of one state's successors until flush passes them on in
// a random order.
class Shuffle : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    // Releases the states of pairs never flushed, since put holds copies of the pairs without
    // passing them on.
    ~Shuffle() override {
        for (TransitionPair& pair : held) pair.first->release();
    }
    bool put(TransitionPair* pair) override {
        held.push_back(*pair);
        return true;
    }
    // held is emptied before the pairs go on, so each pair is passed on once and the destructor
    // cannot release them again.
    void flush() {
        std::shuffle(held.begin(), held.end(), random);
        std::vector<TransitionPair> out;
        out.swap(held);
        for (TransitionPair& pair : out) sink->put(&pair);
    }

private:
    std::vector<TransitionPair> held;
    // The fixed seed makes the order of each run repeat.
    std::mt19937 random{7};
};

// The end of the list's output: the property check would go here.
class Release : public pipeline::Sink<TransitionPair> {
public:
    bool put(TransitionPair* pair) override {
        pair->first->release();
        return true;
    }
};

int64_t enumerated(PassedWaitingList& list, System* system) {
    std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list.enumerate());
    // -1 for a list without enumeration. The result is -2 when two states read back share both
    // hashes.
    if (!stored) return -1;
    PooledStateGuard state(SymbolicState::create(system));
    std::set<std::pair<uint32_t, uint32_t>> seen;
    int64_t count = 0;
    for (SymbolicStateReference* reference = nullptr; stored->get(reference); ++count) {
        reference->retrieve(state.get());
        seen.emplace(state.get()->hashDiscrete(), state.get()->zone.hash(0));
    }
    return static_cast<int64_t>(seen.size()) == count ? count : -2;
}

}  // namespace

Exploration explore(System* system, const ExplorationOptions& options,
                    std::unique_ptr<PassedWaitingList>* keep) {
    auto* transitions = new TransitionFilter;
    auto* copy = new LazyCopyFilter;
    auto* successors = new SuccessorFilter;
    // Only search order 2 reorders successors.
    auto* shuffle = options.searchOrder == 2 ? new Shuffle : nullptr;
    auto* delay = new DelayFilter;
    std::unique_ptr<PassedWaitingList> list(
        newPassedWaitingListFor(options.representation, options.searchOrder));
    Release end;
    {
        pipeline::ConnectableCollection stages;
        for (pipeline::Connectable* stage : std::initializer_list<pipeline::Connectable*>{
                 transitions, copy, successors, shuffle, delay}) {
            stages.add(stage);
        }
        transitions->connect(copy);
        copy->connect(successors);
        if (shuffle != nullptr) {
            successors->connect(shuffle);
            shuffle->connect(delay);
        } else {
            successors->connect(delay);
        }
        // The list is connected and configured outside the collection, so it is given the system,
        // key reuse and table size itself and started separately.
        delay->connect(list.get());
        list->connect(&end);

        // Keys are reused only in search order 0.
        bool reuseKeys = options.searchOrder == 0;
        int32_t reductionLevel = options.reductionLevel;
        int32_t hashBits = options.hashBits;
        list->setProperty(pipeline::keys::system, system);
        list->setProperty(pipeline::keys::reuseKeys, &reuseKeys);
        list->setProperty(pipeline::keys::passedSize, &hashBits);
        stages.setProperty(pipeline::keys::system, system);
        stages.setProperty(pipeline::keys::spaceOpt, &reductionLevel);
        stages.start();
        list->start();

        Exploration result;
        SymbolicState* initial = system->getInitialState();
        // mustStore 1 keeps the initial state stored; it enters at the delay filter, not as a
        // successor.
        initial->mustStore = 1;
        initial->traceIndex = -1;
        TransitionPair first(initial, ConstEdgeArray::empty);
        delay->put(&first);
        for (SymbolicStateReference* reference = nullptr; list->get(reference);) {
            SymbolicState* state = SymbolicState::create(system);
            reference->retrieve(state);
            // States with mustStore 0 are removed from storage as they are taken.
            reference->release(state->mustStore == 0);
            ++result.explored;
            if (options.visit) options.visit(state);
            transitions->put(state);
            // Flushing after each state keeps shuffled successors of different states apart.
            if (shuffle != nullptr) shuffle->flush();
        }
        stages.finish();
        list->finish();
        result.stored = list->stateCount();
        result.enumerated = enumerated(*list, system);
        if (keep != nullptr) {
            // end lives only in this call, so the list's output is disconnected from it before the
            // list moves to the caller.
            list->connect(static_cast<pipeline::Sink<TransitionPair>*>(nullptr));
            *keep = std::move(list);
        }
        return result;
    }
}

}  // namespace fixture
