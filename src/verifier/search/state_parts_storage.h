// StatePartsStorage: where a store of full symbolic states keeps the parts
// of each state: a discrete storage for the location ids, the integer
// values and the meta values, a zone storage for the first zone, and the
// base::DataAllocator they share with the store's own entries. build makes
// them unless they exist (with reduce the compressing kinds, discrete 1 and
// zone 4, else kinds 0 and 2); drop forgets them with every part they hold.
// The integer and meta counts and the zone dimension are those of the
// information tables when the storage is made; a state's locations are as
// many as its processes.
//
// StoredStateParts: the handles of one stored state's parts, which a
// store's entry embeds (newEntry makes an entry in the allocator with the
// state's parts stored; freeEntry gives both back, deallocate only the
// entry's memory). Two states are the same discrete state when their
// locations and integer values are equal (metas never count).
//
// DiscreteMatch: what comparing one state with many stored ones has learnt
// of its discrete part, the handles of the first stored parts found to hold
// it. Equal handles hold equal values, so stored parts with those handles
// are the state's discrete part without decoding; a lookup walks every
// stored state of one discrete part, and decodes it once.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "base/data_allocator.h"
#include "base/ref.h"
#include "dbm/relation.h"
#include "verifier/storage/discrete_storage.h"
#include "verifier/storage/zone_storage.h"

class SymbolicState;

struct StoredStateParts {
    storage::DiscreteHandle locations;
    storage::DiscreteHandle integers;
    storage::DiscreteHandle metas;
    const uint32_t* zone;
};

struct DiscreteMatch {
    bool found = false;
    storage::DiscreteHandle locations = 0;
    storage::DiscreteHandle integers = 0;
};

class StatePartsStorage {
public:
    StatePartsStorage();

    void build(bool reduce);
    void drop();
    bool isBuilt() const { return discrete && zoneStorage; }

    StoredStateParts store(const SymbolicState& state);
    void release(const StoredStateParts& parts);
    // The locations and values, and the zone as the only zone of out.
    void restore(const StoredStateParts& parts, SymbolicState& out);
    // match: of this state alone, fresh for each state compared.
    bool sameDiscrete(const StoredStateParts& parts, const SymbolicState& state,
                      DiscreteMatch& match) const;
    // The stored zone contains the state's first zone, answered from the
    // stored words alone.
    bool included(const StoredStateParts& parts, const SymbolicState& state) const;
    // Of the state's first zone to the stored zone; loose, Subset may stand
    // for Equal (a zone within the stored one is known without decoding).
    dbm::relation_t relation(const StoredStateParts& parts, const SymbolicState& state) const;
    dbm::relation_t looseRelation(const StoredStateParts& parts, const SymbolicState& state) const;
    // The state's first zone, stored.
    const uint32_t* storeZone(const SymbolicState& state);
    // The state's first zone becomes its only zone, grown to the convex hull
    // with the stored zone.
    void hullInto(SymbolicState& state, const StoredStateParts& parts) const;

    // Entry: a default-constructible type deriving from StoredStateParts,
    // of a size in whole 64-bit words.
    template <typename Entry>
    Entry* newEntry(const SymbolicState& state) {
        static_assert(sizeof(Entry) % sizeof(uint64_t) == 0);
        const StoredStateParts parts = store(state);
        Entry* entry;
        try {
            entry = ::new (allocator_->allocate(wordsOf<Entry>())) Entry();
        } catch (...) {
            release(parts);
            throw;
        }
        static_cast<StoredStateParts&>(*entry) = parts;
        return entry;
    }
    template <typename Entry>
    void freeEntry(Entry* entry) {
        release(*entry);
        deallocate(entry);
    }
    template <typename Entry>
    void deallocate(Entry* entry) {
        entry->~Entry();
        allocator_->deallocate(reinterpret_cast<uint32_t*>(entry), wordsOf<Entry>());
    }

    storage::ZoneStorage& zones() const { return *zoneStorage; }

private:
    template <typename Entry>
    static constexpr uint32_t wordsOf() {
        return sizeof(Entry) / sizeof(uint32_t);
    }

    const uint32_t integerCount;
    const uint32_t metaCount;
    const uint32_t dimension;
    base::Ref<base::DataAllocator> allocator_;
    base::Ref<storage::DiscreteStorage> discrete;
    base::Ref<storage::ZoneStorage> zoneStorage;
    // Room for the location ids of one restore.
    std::vector<int32_t> locationScratch;
};
