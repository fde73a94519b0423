// StorageStateSet: the state set of the full and compact representations.
// An entry holds handles into a discrete storage (location ids, integer
// values, meta values) and a zone storage (the first zone), which share one
// base::DataAllocator with the entries themselves; "verifier:REDUCE" true
// (the compact representation, and the default) chooses the compressing
// storages (discrete kind 1, zone kind 4), false the plain ones (kinds 0
// and 2).
//
// The storages are built by the first start and kept by later ones, so the
// stored states survive from one exploration to the next when the set is
// reused; "verifier:REDUCE" drops them (and every stored state's parts), so
// it must reach the set only while it is empty. "verifier:SYSTEM" gives the
// process count; the integer, meta and clock counts are those of the
// information tables when the set is made.
//
// Two states are the same discrete state when their locations and integer
// values are equal (metas never count); a state is covered by an entry of
// its discrete state whose zone includes its zone, unless it is cheaper
// (AbstractStateSet::compareWithCost). retrieve gives back the locations,
// values, the zone as the only zone, the trace index and mustStore (not the
// cost, which is a function of the state).
#pragma once

#include <cstdint>
#include <vector>

#include "base/data_allocator.h"
#include "base/ref.h"
#include "verifier/search/abstract_state_set.h"
#include "verifier/storage/discrete_storage.h"
#include "verifier/storage/zone_storage.h"

class StorageStateSet : public AbstractStateSet {
public:
    StorageStateSet();

    void start() override;
    void setProperty(const char* key, void* value) override;
    void retrieve(StateKey key, SymbolicState* out) override;
    StateSet<StateKey>* clone() override;

protected:
    struct Entry : StateEntry {
        storage::DiscreteHandle locations;
        storage::DiscreteHandle integers;
        storage::DiscreteHandle metas;
        const uint32_t* zone;
    };
    static Entry* entryOf(StateEntry* entry) { return static_cast<Entry*>(entry); }

    StateEntry* newEntry(SymbolicState* state) override;
    void freeEntry(StateEntry* entry) override;
    Comparison compare(StateEntry* entry, SymbolicState* state) override;
    bool covers(StateEntry* entry, SymbolicState* state) override;

    // "verifier:REDUCE": drops the storages (the set must be empty).
    virtual void setReduce(bool value);
    // Gives the entry's memory back, keeping its stored parts.
    void deallocate(Entry* entry);
    bool sameDiscrete(const Entry* entry, const SymbolicState* state) const;
    // The entry's zone contains the state's first zone.
    bool included(const Entry* entry, const SymbolicState* state) const;
    // Of the state's first zone to the entry's zone; loose, Subset may stand
    // for Equal.
    dbm::relation_t relation(const Entry* entry, const SymbolicState* state) const;
    dbm::relation_t looseRelation(const Entry* entry, const SymbolicState* state) const;
    // The state's first zone, stored.
    const uint32_t* storeZone(const SymbolicState* state);
    // Copies the process count and reduce into an empty set of this class.
    StorageStateSet* configure(StorageStateSet* fresh) const;

    storage::ZoneStorage& zones() const { return *zoneStorage; }
    uint32_t zoneDimension() const { return dimension; }

private:
    static constexpr uint32_t entryWords = sizeof(Entry) / sizeof(uint32_t);
    static_assert(sizeof(Entry) % sizeof(uint64_t) == 0);

    uint32_t processCount = 0;
    const uint32_t integerCount;
    const uint32_t metaCount;
    const uint32_t dimension;
    bool reduce = true;
    base::Ref<base::DataAllocator> allocator;
    base::Ref<storage::DiscreteStorage> discrete;
    base::Ref<storage::ZoneStorage> zoneStorage;
    // Room for the location ids of one retrieve.
    std::vector<int32_t> locationScratch;
};

StorageStateSet* newStorageStateSet();
