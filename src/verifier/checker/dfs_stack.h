// DFSStack: the current path of the liveness search, with its states found
// by discrete part through a hash table of the location ids and integer
// values (SymbolicState::hashDiscrete).
//
// put takes the state of a transition pair (n, reached by the pair's edges).
// When a path entry m has n's discrete part, a zone meeting n's, and the
// cycle test confirms that some valuations can run round the cycle from m
// through the path to n and on, the pair (m's trace index, n's trace index)
// goes to the sink, n goes back to its pool and put answers false.
// Otherwise n becomes the new top entry and put answers true.
//
// The cycle test: m's zone within n's closes the cycle at once; otherwise
// the valuations of n that also lie in m are followed backwards along the
// path to m, and refined in passes round the cycle until a set is included
// in its predecessors' (confirmed) or becomes empty (refuted). Time passes
// in a state of the cycle only where it may there.
//
// pop adds the top state to "verifier:PASSEDLIST" (not owned) and gives it
// back to its pool; clear gives every state back without adding it.
// "verifier:SYSTEM" is required; the destructor clears. Entries are reused,
// so a path allocates nothing once it has been as deep before.
#pragma once

#include <deque>
#include <vector>

#include "base/hash_table.h"
#include "base/ref.h"
#include "dbm/fed.h"
#include "verifier/checker/liveness_detectors.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/intrusive_hash_table.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/passed_list.h"

class DFSStack final : public pipeline::AbstractFilter<TransitionPair, WitnessPair> {
public:
    DFSStack() = default;
    ~DFSStack() override;

    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;
    void pop();
    void clear();

    bool isEmpty() const { return top == nullptr; }
    // Null when empty.
    SymbolicState* topState() const { return top == nullptr ? nullptr : top->state; }

private:
    struct Entry : base::HashLink {
        SymbolicState* state;
        ConstEdgeArray edges;
        Entry* below;
    };
    // A step of the cycle test: the edges that lead into state, and the
    // valuations of state still known to follow the cycle.
    struct Step {
        ConstEdgeArray edges;
        SymbolicState* state;
        dbm::fed_t set;
    };

    bool closesCycle(const Entry* m, SymbolicState* n, ConstEdgeArray edges);
    // The valuations of source from which the edges lead into the target
    // set, after a delay in the target where one may pass there.
    dbm::fed_t predecessors(SymbolicState* source, const Step& target);
    // Unlinks the top entry and keeps it for reuse.
    void unlinkTop();

    IntrusiveHashTable table;
    Entry* top = nullptr;
    base::Ref<System> system;
    PassedList* passed = nullptr;
    std::deque<Entry> entries;
    std::vector<Entry*> spare;
    std::vector<Step> steps;
};
