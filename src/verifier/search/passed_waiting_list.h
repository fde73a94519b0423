// PassedWaitingList: the memory of a reachability exploration. Explored
// ("passed") and waiting states live together in one state set; a state
// waits while its key is locked in the set and queued in a search order.
//
// put offers a successor pair; the list owns its state from then on. An
// accepted pair goes on to the connected sink (which then owns the state)
// and put answers true; a rejected one (covered by a stored state, or
// pruned by its cost) has its state released and put answers false. get
// answers false when no waiting state is left, or positions the list's one
// reference on the next waiting state: retrieve writes that state into a
// pooled state, release ends its use (remove: the state must not stay
// stored). The next get moves the reference, so only one is valid at a time.
// size is the number of waiting keys.
//
// enumerate gives a new source of references over every stored state,
// waiting ones included, owned by the caller, or null when the kind cannot
// enumerate; its references read the state and ignore release. add records
// a state as passed without making it waiting (true when it was new); clear
// drops every waiting state and the stored states that are neither marked
// nor lent; stateCount is the number of stored states (0 for kinds that do
// not store passed states).
//
// The exploration calls: properties, connect, start, enumerate, put of the
// initial pair and of every successor, then repeatedly get, retrieve,
// release (remove = not mustStore) and the exploration of the state, and
// finish.
//
// CompoundPassedWaitingList holds the list's components (its state set and
// search order), owns them, and broadcasts start, finish and properties to
// them.
#pragma once

#include <cstdint>

#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/buffer.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/generator.h"
#include "verifier/pipeline/source.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/cost_pruning.h"
#include "verifier/search/state_set.h"
#include "verifier/search/symbolic_state_reference.h"

class PassedWaitingList : public pipeline::Generator<TransitionPair>,
                          public pipeline::Buffer<TransitionPair, SymbolicStateReference*> {
public:
    using pipeline::Generator<TransitionPair>::connect;
    void connect(pipeline::Sink<TransitionPair>* next) override { sink = next; }

    virtual pipeline::Source<SymbolicStateReference*>* enumerate() = 0;
    virtual bool add(SymbolicState* state) = 0;
    virtual void clear() = 0;
    virtual int32_t stateCount() { return 0; }

protected:
    // put for a list that stores states in a set and queues the keys the
    // set locks: queue(state, key) takes such a key.
    template <typename Queue>
    bool store(TransitionPair* pair, const CostPruning& pruning, StateSet<StateKey>& set,
               Queue queue) {
        PooledStateGuard owned(pair->first);
        if (pruning.prunes(owned.get())) return false;
        StateKey key = nullptr;
        const int32_t flags = set.add(owned.get(), true, key, false);
        if ((flags & StateSet<StateKey>::locked) != 0) queue(owned.get(), key);
        if ((flags & StateSet<StateKey>::added) == 0) return false;
        owned.keep();
        sink->put(pair);
        return true;
    }

    pipeline::Sink<TransitionPair>* sink = nullptr;
};

class CompoundPassedWaitingList : public PassedWaitingList {
public:
    void setProperty(const char* key, void* value) override { components.setProperty(key, value); }
    void start() override { components.start(); }
    void finish() override { components.finish(); }

protected:
    pipeline::ConnectableCollection components;
};

// The value of "verifier:PWLISTFACTORY": a new list, owned by the caller.
using PassedWaitingListFactory = PassedWaitingList* (*)();
