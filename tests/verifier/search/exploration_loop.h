// A whole exploration for the tests of the stages that make it terminate or
// reorder it, over the compiled-model fixture (model_fixture.h):
//
//   resetOnEveryRun  gives an edge the update x := 0 and x as reset clock
//   StoredStates     a passed/waiting list for tests: keeps a clone of every
//                    stored state and takes a successor as covered when a
//                    stored state has its discrete part and a zone that
//                    includes its zone; waiting states leave depth first;
//                    clear drops them all
//   Exploration      transition, copy, successor, [sorting,] delay and the
//                    given stages into a StoredStates list; run explores
//                    from the initial state (delayed unless urgent) until
//                    nothing waits or the list holds more than a limit of
//                    states
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/model/edge.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/sorting_filter.h"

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

class Exploration {
public:
    using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

    // stages (owned) stand between the delay filter and the list, in order;
    // a sorting filter (owned), when given, follows the successor filter and
    // observes the head.
    explicit Exploration(System* system, std::vector<PairFilter*> stages = {},
                         SortingFilter* sorting = nullptr);

    // For properties beyond the System and the reduction level 1.
    pipeline::ConnectableCollection& components() { return collection; }

    // Starts the pipeline and explores; false when the list grew beyond
    // limit states.
    bool run(int32_t limit = 1000);

    StoredStates* list;

private:
    // Owns what the list passes on.
    class Release : public pipeline::Sink<TransitionPair> {
    public:
        bool put(TransitionPair* pair) override;
    };

    System* system;
    pipeline::ConnectableCollection collection;
    pipeline::Sink<SymbolicState>* head;
    Release passedOn;
};

}  // namespace fixture
