// A whole exploration for the tests of the stages that make it terminate or
// reorder it, over the compiled-model fixture (model_fixture.h):
//
//   resetOnEveryRun  gives an edge the update x := 0 and x as reset clock
//   StoredStates     a passed/waiting list for tests: keeps a clone of every
//                    stored state and takes a successor as covered when a
//                    stored state has its discrete part and a zone that
//                    includes its zone; waiting states leave depth first;
//                    clear drops them all
//   Exploration      transition, copy (priority for a model with
//                    priorities), successor, [sorting,] delay and the given
//                    stages into a passed/waiting list (a StoredStates list
//                    unless another is given); run explores as the model
//                    checker does, from the initial state put into the delay
//                    stage, releasing each explored state with remove when
//                    it need not stay stored, until nothing waits or the
//                    list holds more than a limit of states. It counts the
//                    states it explores, shows each to visit when given,
//                    and records the discrete part of every state the list
//                    passes on (unless told not to) and the largest number
//                    of states stored at once. From ExplorationOptions it
//                    makes what the reachability check makes for a
//                    representation and a search order: that list, the
//                    random sorting filter for search order 2, keys reused
//                    for order 0, the reduction level and the bit-table size
//   enumeratedStates the stored states a list's enumeration reads back, -1
//                    when the list cannot enumerate, -2 when it reads one
//                    state back twice
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "verifier/model/edge.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/sorting_filter.h"
#include "verifier/search/statistics_provider.h"

namespace fixture {

void resetOnEveryRun(Edge* edge, int32_t clock);

class StoredStates : public PassedWaitingList, public SymbolicStateReference {
public:
    StoredStates() = default;
    ~StoredStates() override;

    bool put(TransitionPair* pair) override;
    bool get(SymbolicStateReference*& reference) override;
    int32_t size() override { return static_cast<int32_t>(waiting.size()); }
    pipeline::Source<SymbolicStateReference*>* enumerate() override { return nullptr; }
    bool add(SymbolicState* state) override;
    // Drops every state, as the lists' clear drops every entry not locked.
    void clear() override;
    int32_t stateCount() override;

    void retrieve(SymbolicState* target) override;
    void release(bool remove) override;

    // In the order stored; null once removed.
    std::vector<SymbolicState*> stored;

private:
    bool covers(SymbolicState* state) const;

    std::vector<size_t> waiting;
    size_t current = 0;
};

struct ExplorationOptions {
    int32_t representation = 1;
    int32_t searchOrder = 0;
    int32_t reductionLevel = 1;
    int32_t hashBits = 20;
};

class Exploration {
public:
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;
    static constexpr int32_t noLimit = std::numeric_limits<int32_t>::max();

    // stages (owned) stand between the delay filter and the list, in order;
    // a sorting filter (owned), when given, follows the successor filter and
    // observes the head; the list is owned.
    explicit Exploration(System* system, std::vector<PairFilter*> stages = {},
                         SortingFilter* sorting = nullptr, PassedWaitingList* list = nullptr);
    Exploration(System* system, const ExplorationOptions& options);

    // For properties beyond the System and the reduction level 1.
    pipeline::ConnectableCollection& components() { return collection; }

    // Starts the pipeline and explores; false when the list grew beyond
    // limit states.
    bool run(int32_t limit = 1000);
    // The states the list holds (its statistic 1 when it has statistics).
    int32_t storedStates() const;
    // The default list.
    StoredStates& storedList() const { return dynamic_cast<StoredStates&>(*list); }

    PassedWaitingList* const list;
    struct Discrete {
        std::vector<uint32_t> locations;  // ids
        std::vector<int32_t> integers;
        auto operator<=>(const Discrete&) const = default;
    };
    // Of each state the list passed on.
    std::set<Discrete> reached;
    bool recordsReached = true;
    int32_t passedOn = 0;
    int32_t peakStored = 0;
    uint64_t explored = 0;  // states taken from the list
    // Sees each state taken from the list, before it is explored.
    std::function<void(SymbolicState*)> visit;

private:
    // Records and releases what the list passes on.
    class Reached : public pipeline::Sink<TransitionPair> {
    public:
        explicit Reached(Exploration& exploration) : exploration(exploration) {}
        bool put(TransitionPair* pair) override;

    private:
        Exploration& exploration;
    };

    System* system;
    StatisticsProvider* statistics;
    pipeline::ConnectableCollection collection;
    pipeline::Sink<SymbolicState>* head;
    PairFilter* delay;
    Reached reachedSink;
};

int64_t enumeratedStates(PassedWaitingList& list, System* system);

}  // namespace fixture
