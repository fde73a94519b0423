/*
 * Stores each part of a state separately. Locations, integers and metas go to a discrete storage
 * under a hash of their values, and the first zone goes to a zone storage under the zone's hash.
 * store, restore and the comparisons use the storages that build makes, and drop forgets them
 * together with their allocator. sameDiscrete reuses a DiscreteMatch so that it can skip decoding.
 */
#include "verifier/search/state_parts_storage.h"

#include <cassert>

#include "base/hash.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/variable_info.h"
#include "verifier/search/abstract_state_set.h"

namespace {

uint32_t hashOf(const int32_t* values, uint32_t n) {
    return base::hashWords(values, n, 0);
}

// Location ids are reinterpreted as int32 values so that they go through the same discrete storage
// as the integers.
const int32_t* locationsOf(const SymbolicState& state) {
    return reinterpret_cast<const int32_t*>(state.getLocationIds());
}

}  // namespace

StatePartsStorage::StatePartsStorage()
    : integerCount(integerInfoTable().size()),
      metaCount(metaInfoTable().size()),
      dimension(static_cast<uint32_t>(clockTable().size())) {}

void StatePartsStorage::build(bool reduce) {
    // A second build keeps the existing storages, whatever reduce it is given.
    if (isBuilt()) return;
    allocator_.reset(new base::DataAllocator);
    discrete = storage::createDiscreteStorage(
        allocator_, false, reduce ? storage::compressIntKind : storage::copyIntKind);
    zoneStorage = storage::createZoneStorage(
        allocator_, false, reduce ? storage::minimalGraph16Kind : storage::copy16Kind);
}

void StatePartsStorage::drop() {
    // The storages go before the allocator they were given.
    zoneStorage.reset();
    discrete.reset();
    allocator_.reset();
}

StoredStateParts StatePartsStorage::store(const SymbolicState& state) {
    const uint32_t processes = state.getProcessCount();
    StoredStateParts parts;
    parts.integers = discrete->store(state.integers.data(), integerCount,
                                     hashOf(state.integers.data(), integerCount));
    parts.metas =
        discrete->store(state.metas.data(), metaCount, hashOf(state.metas.data(), metaCount));
    parts.locations =
        discrete->store(locationsOf(state), processes, hashOf(locationsOf(state), processes));
    parts.zone = storeZone(state);
    return parts;
}

void StatePartsStorage::release(const StoredStateParts& parts) {
    discrete->release(parts.integers);
    discrete->release(parts.metas);
    discrete->release(parts.locations);
    zoneStorage->release(parts.zone);
}

void StatePartsStorage::restore(const StoredStateParts& parts, SymbolicState& out) {
    // Sized to out's process count before the locations are decoded into it.
    locationScratch.resize(out.getProcessCount());
    discrete->restore(locationScratch.data(), parts.locations);
    out.setLocationIds(reinterpret_cast<const uint32_t*>(locationScratch.data()));
    discrete->restore(out.integers.data(), parts.integers);
    discrete->restore(out.metas.data(), parts.metas);
    AbstractStateSet::restoreZone(out.zone, dimension, [&](dbm::raw_bound_t* matrix) {
        zoneStorage->restore(matrix, parts.zone);
    });
}

bool StatePartsStorage::sameDiscrete(const StoredStateParts& parts, const SymbolicState& state,
                                     DiscreteMatch& match) const {
    // Fast path: the handles equal those of a stored state already matched, so the values are
    // equal without decoding. For example, a lookup through two stored zones of one discrete state
    // decodes that state only once.
    if (match.found && parts.locations == match.locations && parts.integers == match.integers) {
        return true;
    }
    if (!discrete->equals(locationsOf(state), state.getProcessCount(), parts.locations) ||
        !discrete->equals(state.integers.data(), integerCount, parts.integers)) {
        return false;
    }
    // Only reached after both parts have decoded equal; metas are never compared.
    match = {true, parts.locations, parts.integers};
    return true;
}

bool StatePartsStorage::included(const StoredStateParts& parts, const SymbolicState& state) const {
    return zoneStorage->includes(state.zone.firstZone().matrix(), dimension, parts.zone);
}

dbm::relation_t StatePartsStorage::relation(const StoredStateParts& parts,
                                            const SymbolicState& state) const {
    return zoneStorage->relation(state.zone.firstZone().matrix(), dimension, parts.zone);
}

dbm::relation_t StatePartsStorage::looseRelation(const StoredStateParts& parts,
                                                 const SymbolicState& state) const {
    return zoneStorage->looseRelation(state.zone.firstZone().matrix(), dimension, parts.zone);
}

const uint32_t* StatePartsStorage::storeZone(const SymbolicState& state) {
    // The zone must have the clock count that the storage was made with.
    assert(state.zone.getDimension() == dimension);
    return zoneStorage->store(state.zone.firstZone().matrix(), dimension, state.zone.hash(0));
}

void StatePartsStorage::hullInto(SymbolicState& state, const StoredStateParts& parts) const {
    dbm::dbm_t hull = state.zone.firstZone();
    // makePrivate gives hull a matrix of its own, so the union does not write into the state's
    // zone.
    zoneStorage->convexUnion(hull.makePrivate(), dimension, parts.zone);
    state.zone.assignZone(hull);
}
