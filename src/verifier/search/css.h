// CSS: a combined store of symbolic states that several passed/waiting
// lists can share, each list keeping its states under owner numbers of its
// own (newOwner), so that a state one list stored can cover a state of
// another. Counted; the states' parts live in a StatePartsStorage (the
// compressing storages when reduce), the entries in its allocator, in a
// hash table keyed by the discrete part.
//
// An entry carries its owner (0: free), whether its key (the entry's
// address) is queued in some search order, the state's cost (the cost hook
// when stored), trace index and mustStore. free gives the entry's parts
// back and takes it out of the table; a queued entry's memory stays until
// its key is popped (unqueue), so that a key in an order never dangles.
//
// covered walks the entries of the state's discrete part whose owner is in
// either set: an entry of a deletable owner that the state's zone includes
// (equal zones: that the state is cheaper than), and that is not cheaper,
// is freed; an entry of a covering owner whose zone includes the state's,
// and that is not dearer, covers it. Answers whether some entry covers the
// state, after the first such entry when stopAtFirst.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "base/object.h"
#include "verifier/model/intrusive_hash_table.h"
#include "verifier/search/abstract_state_set.h"
#include "verifier/search/state_parts_storage.h"

class CSS : public base::Object {
public:
    struct Entry : base::HashLink, StoredStateParts {
        static constexpr uint32_t queuedBit = 0x80000000u;

        uint32_t owner() const { return ownerWord & ~queuedBit; }
        bool isQueued() const { return (ownerWord & queuedBit) != 0; }

        int32_t cost;
        uint32_t ownerWord;
        int32_t traceIndex;
        int32_t mustStore;
    };
    using Owners = std::set<uint32_t>;

    explicit CSS(bool reduce);

    uint32_t newOwner();
    // The owner's number of entries.
    uint32_t count(uint32_t owner) const { return ownerCounts.at(owner); }

    Entry* store(SymbolicState* state, uint32_t owner, bool queued);
    // Owner 0 frees the entry.
    void changeOwner(Entry* entry, uint32_t owner);
    void free(Entry* entry);
    // The entry's key left its order: a free entry goes, any other is no
    // longer queued.
    void unqueue(Entry* entry);
    bool covered(SymbolicState* state, const Owners& deletable, const Owners& covering,
                 bool stopAtFirst);
    // The first entry of the state's discrete part whose owner is in the
    // set, or null.
    Entry* find(SymbolicState* state, const Owners& owners);
    // Every entry of the owners moves to the new owner (freed for 0).
    void dropOwners(const Owners& owners, uint32_t newOwner);
    // The locations, values, zone, trace index and mustStore of the entry.
    void restore(const Entry* entry, SymbolicState* out);
    // A new, counted enumerator over the keys of every entry that is not
    // free; nothing may be stored while it runs.
    Enumerator<StateKey>* enumerate() const;

    StatePartsStorage& parts() { return parts_; }

private:
    // The entry *link points at leaves the table and is freed, without
    // walking its chain again.
    void freeAt(base::HashLink** link);
    // Frees an entry already out of the table.
    void dispose(Entry* entry);

    StatePartsStorage parts_;
    IntrusiveHashTable entries;
    uint32_t nextOwner = 1;
    // By owner number; 0 is never an owner.
    std::vector<uint32_t> ownerCounts{0xffffffffu};
};
