// CSSPassedWaitingList: a passed/waiting list over a combined state store
// (CSS), under two owner numbers it takes from the store: one for its
// waiting states, one for its passed states; both together are its owners,
// whose entries cover and may be deleted by what the list stores. No option
// chooses it; it is built through the API.
//
// put stores a successor that no entry of the owners covers as waiting,
// queues its key and passes it on; add stores a state that none covers as
// passed. get skips the keys of entries no longer waiting; release makes
// the current state passed, or frees it when asked to remove it. clear
// unqueues every key and frees every entry of the owners; enumerate gives
// the stored states of the owners, through references that read them and
// ignore release. stateCount is the number of the owners' entries, size the
// number of waiting ones.
//
// Statistics as SimplePassedWaitingList, the only property it acts on; no
// property reaches the order, and start and finish do nothing.
//
// CHPassedWaitingList keeps one convex hull per discrete state: a successor
// whose discrete part an entry of the owners has replaces that entry when
// its zone includes the entry's, or else grows to the convex hull of both
// (then replacing it too), unless the entry's zone includes its zone (it is
// then rejected).
#pragma once

#include <cstdint>
#include <memory>

#include "base/ref.h"
#include "verifier/search/css.h"
#include "verifier/search/passed_waiting_list.h"
#include "verifier/search/state_order.h"
#include "verifier/search/statistics_provider.h"

class CSSPassedWaitingList : public PassedWaitingList,
                             public AbstractStatisticsProvider,
                             public SymbolicStateReference {
public:
    // Holds the store; takes the order.
    CSSPassedWaitingList(CSS* css, StateOrder<StateKey>* order);
    ~CSSPassedWaitingList() override;

    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;
    bool get(SymbolicStateReference*& out) override;
    int32_t size() override { return static_cast<int32_t>(css->count(waitingOwner)); }
    void retrieve(SymbolicState* out) override { css->restore(current, out); }
    void release(bool remove) override;

    pipeline::Source<SymbolicStateReference*>* enumerate() override;
    bool add(SymbolicState* state) override;
    void clear() override;
    int32_t stateCount() override;
    int32_t getStatistic(int32_t id) override;

    class Enum final : public pipeline::Source<SymbolicStateReference*>,
                       public SymbolicStateReference {
    public:
        Enum(CSS* css, const CSS::Owners& owners);
        bool get(SymbolicStateReference*& out) override;
        void retrieve(SymbolicState* out) override { css->restore(current, out); }
        void release(bool) override {}

    private:
        const base::Ref<CSS> css;
        const CSS::Owners owners;
        const base::Ref<Enumerator<StateKey>> keys;
        const CSS::Entry* current = nullptr;
    };

protected:
    // Queues the state's new waiting entry and passes the pair on.
    bool storeWaiting(TransitionPair* pair);

    const base::Ref<CSS> css;
    const std::unique_ptr<StateOrder<StateKey>> order;
    const uint32_t passedOwner;
    const uint32_t waitingOwner;
    const CSS::Owners owners;

private:
    CSS::Entry* current = nullptr;
};

class CHPassedWaitingList final : public CSSPassedWaitingList {
public:
    using CSSPassedWaitingList::CSSPassedWaitingList;

    bool put(TransitionPair* pair) override;
};
