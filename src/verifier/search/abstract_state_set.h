// AbstractStateSet: the machinery every state-set kind shares: a hash table
// of entries keyed by the discrete part, the inclusion loop of add, locks,
// marks, members and key forwarding. A key is the address of an entry.
//
// Every entry begins with a StateEntry: the table link {next, hash}, the
// flags, and the trace index, cost and mustStore of the stored state; a kind
// appends its payload. The hash is SymbolicState::hashDiscrete (locations by
// global id and integer values; metas, zone and cost take no part), so every
// state of one discrete part lies in one chain position, and only entries of
// equal hash reach the kind's compare and covers.
//
// Flags: locked, forwarded, member, marked. An entry is in the table exactly
// when it is a member. A forwarded entry is out of the table and unlocked,
// and its next leads, through forwarded entries, to a locked entry: the key
// of a locked entry that a new state removed passes on to the new state's
// entry when "verifier:REUSE_KEYS" is true, so its holder reads the new state
// and unlocks it. An entry that is neither member, locked nor forwarded is
// freed at once.
//
// A kind's compare answers absorbed (the entry took the state in, enlarging
// its zone), covering (the entry covers the state) or unrelated; it removes
// every entry the state covers through removeCovered. A state with an empty
// zone holds no valuation: add answers 0 and contains true for it, without
// asking the kind. Only a state's first zone is stored and compared; debug
// builds assert that states have at most one.
#pragma once

#include <cstdint>

#include "base/hash_table.h"
#include "dbm/dbm.h"
#include "dbm/detail/dbm_record.h"
#include "dbm/fed.h"
#include "dbm/relation.h"
#include "verifier/model/intrusive_hash_table.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/search/state_set.h"

struct StateEntry : base::HashLink {
    uint32_t flags;
    int32_t traceIndex;
    int32_t cost;
    int32_t mustStore;
};

class AbstractStateSet : public StateSet<StateKey> {
public:
    enum EntryFlags : uint32_t {
        lockedFlag = 1,
        forwardedFlag = 2,
        memberFlag = 4,
        markedFlag = 8
    };
    enum Comparison : int32_t { absorbed = 0, covering = 1, unrelated = 2 };

    // Reads "verifier:REUSE_KEYS"; kinds handle their keys first, then pass
    // every key on.
    void setProperty(const char* key, void* value) override;

    int32_t add(SymbolicState* state, bool lock, StateKey& out, bool mark) override;
    bool contains(SymbolicState* state) override;
    void remove(StateKey key) override;
    void unlock(StateKey key) override;
    bool isMember(StateKey key) override;
    bool isMarked(StateKey key) override;
    void clear() override;
    Enumerator<StateKey>* enumerate() override;
    uint32_t size() override { return members; }

    // Makes a new zone of the dimension the only zone of out, its matrix
    // written by fill(matrix) (for two clocks or more; the one-clock zone
    // has nothing to write).
    template <typename Fill>
    static void restoreZone(dbm::fed_t& out, uint32_t dimension, Fill fill) {
        if (dimension <= 1) {
            out.setEmptyOfDim(dimension);
            out.setInit();
            return;
        }
        dbm::dbm_record_t* record = dbm::makeDbmRecord(dimension);
        const dbm::dbm_t zone = dbm::dbm_t::adopt(record);
        fill(record->bounds());
        out.assignZone(zone);
    }

    // Yields each member once, bucket by bucket, each chain from its head.
    // The entry last yielded may be removed; adding ends the enumeration's
    // validity (the table may grow).
    class SetEnumerator final : public Enumerator<StateKey> {
    public:
        explicit SetEnumerator(const IntrusiveHashTable& table);
        bool next(StateKey& out) override;

    private:
        void seek(uint32_t bucket);

        const IntrusiveHashTable& table;
        uint32_t nextBucket = 0;
        const uint32_t bucketCount;
        const base::HashLink* current = nullptr;
    };

protected:
    // A new entry holding the state (flags 0; add sets the hash and flags).
    virtual StateEntry* newEntry(SymbolicState* state) = 0;
    // Gives an entry's memory and stored parts back.
    virtual void freeEntry(StateEntry* entry) = 0;
    virtual Comparison compare(StateEntry* entry, SymbolicState* state) = 0;
    virtual bool covers(StateEntry* entry, SymbolicState* state) = 0;

    // Takes the entry that add compares the state with, and that the state
    // covers, out of the set.
    void removeCovered(StateEntry* entry);
    // The entry a key leads to, through forwarded entries.
    static StateEntry* resolve(StateKey key);
    // Raised by every add and contains before the state meets an entry, so
    // that a kind may keep what it learns of the state while it does.
    uint64_t lookup() const { return lookups; }

    // The inclusion rules with costs, for r, the relation of the state's
    // first zone to the entry's zone, where Subset may stand for Equal;
    // exact() tells them apart where the costs need it. The state is covered
    // when its zone is included and it is not cheaper than the entry;
    // compareWithCost removes the entry when the state's zone is equal and
    // the state cheaper, or is larger and the state not dearer.
    template <typename Exact>
    Comparison compareWithCost(StateEntry* entry, SymbolicState* state, dbm::relation_t r,
                               Exact exact) {
        const int32_t cost = state->getCost();
        switch (r) {
            case dbm::Subset:
            case dbm::Equal:
                if (cost >= entry->cost) return covering;
                if (r == dbm::Equal || exact() == dbm::Equal) removeCovered(entry);
                return unrelated;
            case dbm::Superset:
                if (entry->cost >= cost) removeCovered(entry);
                return unrelated;
            default:
                return unrelated;
        }
    }
    // included: the entry's zone contains the state's first zone.
    static bool coversWithCost(const StateEntry* entry, SymbolicState* state, bool included) {
        return included && state->getCost() >= entry->cost;
    }
    // The header words a kind keeps of the state, and gives back.
    static void recordState(StateEntry* entry, SymbolicState* state);
    static void restoreState(const StateEntry* entry, SymbolicState* out);

private:
    void freeChain(StateEntry* from, const StateEntry* to);

    IntrusiveHashTable table;
    bool reuseKeys = false;
    StateEntry* pending = nullptr;
    // The link to the entry add compares the state with.
    base::HashLink** walk = nullptr;
    bool mark = false;
    uint32_t members = 0;
    uint64_t lookups = 0;
};
