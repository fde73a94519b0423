#include "verifier/search/storage_state_set.h"

#include <cassert>
#include <new>

#include "base/hash.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"
#include "verifier/pipeline/keys.h"

namespace {

uint32_t hashOf(const int32_t* values, uint32_t n) {
    return base::hashWords(values, n, 0);
}

const int32_t* locationsOf(const SymbolicState* state) {
    return reinterpret_cast<const int32_t*>(state->getLocationIds());
}

}  // namespace

StorageStateSet::StorageStateSet()
    : integerCount(integerInfoTable().size()),
      metaCount(metaInfoTable().size()),
      dimension(static_cast<uint32_t>(clockTable().size())) {}

void StorageStateSet::start() {
    if (discrete && zoneStorage) return;
    allocator.reset(new base::DataAllocator);
    discrete = storage::createDiscreteStorage(
        allocator, false, reduce ? storage::compressIntKind : storage::copyIntKind);
    zoneStorage = storage::createZoneStorage(
        allocator, false, reduce ? storage::minimalGraph16Kind : storage::copy16Kind);
}

void StorageStateSet::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::system) {
        processCount = static_cast<System*>(value)->getProcessCount();
        locationScratch.resize(processCount);
    } else if (key == pipeline::keys::reduce) {
        setReduce(*static_cast<const bool*>(value));
    }
    AbstractStateSet::setProperty(key, value);
}

void StorageStateSet::setReduce(bool value) {
    assert(size() == 0);
    reduce = value;
    zoneStorage.reset();
    discrete.reset();
    allocator.reset();
}

void StorageStateSet::retrieve(StateKey key, SymbolicState* out) {
    const Entry* entry = entryOf(resolve(key));
    discrete->restore(locationScratch.data(), entry->locations);
    out->setLocationIds(reinterpret_cast<const uint32_t*>(locationScratch.data()));
    discrete->restore(out->getIntegers(), entry->integers);
    discrete->restore(out->getMetas(), entry->metas);
    restoreZone(out->zone, dimension,
                [&](dbm::raw_bound_t* matrix) { zoneStorage->restore(matrix, entry->zone); });
    restoreState(entry, out);
}

StateSet<StateKey>* StorageStateSet::clone() {
    return configure(new StorageStateSet);
}

StateEntry* StorageStateSet::newEntry(SymbolicState* state) {
    const storage::DiscreteHandle integers = discrete->store(
        state->integers.data(), integerCount, hashOf(state->integers.data(), integerCount));
    const storage::DiscreteHandle metas =
        discrete->store(state->metas.data(), metaCount, hashOf(state->metas.data(), metaCount));
    const storage::DiscreteHandle locations =
        discrete->store(locationsOf(state), processCount, hashOf(locationsOf(state), processCount));
    const uint32_t* zone = storeZone(state);
    Entry* entry;
    try {
        entry = ::new (allocator->allocate(entryWords)) Entry();
    } catch (...) {
        zoneStorage->release(zone);
        throw;
    }
    entry->locations = locations;
    entry->integers = integers;
    entry->metas = metas;
    entry->zone = zone;
    recordState(entry, state);
    return entry;
}

void StorageStateSet::freeEntry(StateEntry* stateEntry) {
    Entry* entry = entryOf(stateEntry);
    discrete->release(entry->integers);
    discrete->release(entry->metas);
    discrete->release(entry->locations);
    zoneStorage->release(entry->zone);
    deallocate(entry);
}

AbstractStateSet::Comparison StorageStateSet::compare(StateEntry* stateEntry,
                                                      SymbolicState* state) {
    Entry* entry = entryOf(stateEntry);
    if (!sameDiscrete(entry, state)) return unrelated;
    return compareWithCost(entry, state, looseRelation(entry, state),
                           [&] { return relation(entry, state); });
}

bool StorageStateSet::covers(StateEntry* stateEntry, SymbolicState* state) {
    const Entry* entry = entryOf(stateEntry);
    return sameDiscrete(entry, state) && coversWithCost(entry, state, included(entry, state));
}

void StorageStateSet::deallocate(Entry* entry) {
    entry->~Entry();
    allocator->deallocate(reinterpret_cast<uint32_t*>(entry), entryWords);
}

bool StorageStateSet::sameDiscrete(const Entry* entry, const SymbolicState* state) const {
    return discrete->equals(locationsOf(state), processCount, entry->locations) &&
           discrete->equals(state->integers.data(), integerCount, entry->integers);
}

bool StorageStateSet::included(const Entry* entry, const SymbolicState* state) const {
    return zoneStorage->includes(state->zone.firstZone().matrix(), dimension, entry->zone);
}

dbm::relation_t StorageStateSet::relation(const Entry* entry, const SymbolicState* state) const {
    return zoneStorage->relation(state->zone.firstZone().matrix(), dimension, entry->zone);
}

dbm::relation_t StorageStateSet::looseRelation(const Entry* entry,
                                               const SymbolicState* state) const {
    return zoneStorage->looseRelation(state->zone.firstZone().matrix(), dimension, entry->zone);
}

const uint32_t* StorageStateSet::storeZone(const SymbolicState* state) {
    assert(state->zone.getDimension() == dimension);
    return zoneStorage->store(state->zone.firstZone().matrix(), dimension, state->zone.hash(0));
}

StorageStateSet* StorageStateSet::configure(StorageStateSet* fresh) const {
    fresh->processCount = processCount;
    fresh->locationScratch.resize(processCount);
    fresh->setReduce(reduce);
    return fresh;
}

StorageStateSet* newStorageStateSet() {
    return new StorageStateSet;
}
