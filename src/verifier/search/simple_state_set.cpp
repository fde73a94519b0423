/*
 * Stores each state as a single block from the set's allocator, with the zone encoder reserving
 * room for the entry header and the discrete payload in front of the encoded zone. The payload
 * offsets follow from the process count, which starts at 0 and comes from the system property.
 * compare and covers check the discrete part before they read the encoded zone.
 */
#include "verifier/search/simple_state_set.h"

#include <cassert>
#include <new>

#include "base/words.h"
#include "dbm/encoded_compare.h"
#include "dbm/encoding.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"
#include "verifier/pipeline/keys.h"

SimpleStateSet::SimpleStateSet()
    : integerCount(integerInfoTable().size()),
      metaCount(metaInfoTable().size()),
      dimension(static_cast<uint32_t>(clockTable().size())),
      scratch(new dbm::raw_bound_t[size_t{dimension} * dimension]),
      allocator(new base::DataAllocator) {
    // Lays out the payload with no location words until the system property gives the process
    // count.
    setProcessCount(0);
}

void SimpleStateSet::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::system) {
        setProcessCount(static_cast<System*>(value)->getProcessCount());
    } else if (key == pipeline::keys::reduce) {
        reduce = *static_cast<const bool*>(value);
    }
    AbstractStateSet::setProperty(key, value);
}

void SimpleStateSet::retrieve(StateKey key, SymbolicState* out) {
    StateEntry* entry = resolve(key);
    const uint32_t* payload = payloadOf(entry);
    for (uint32_t p = 0; p < processCount; ++p) {
        // Process p sits in word p/2, starting at bit 16*(p%2); for example, p = 3 reads the high
        // half of word 1.
        locationScratch[p] = payload[p / 2] >> (16 * (p % 2)) & 0xffff;
    }
    out->setLocationIds(locationScratch.data());
    base::copyWords(out->getIntegers(), reinterpret_cast<const int32_t*>(payload + locationWords),
                    integerCount);
    base::copyWords(out->getMetas(), reinterpret_cast<const int32_t*>(payload + metasOffset),
                    metaCount);
    const dbm::encoded_dbm_t* zone = zoneOf(entry);
    restoreZone(out->zone, dimension,
                [zone](dbm::raw_bound_t* matrix) { dbm::matrix::decode(matrix, zone); });
    restoreState(entry, out);
}

// A fresh empty set with its own allocator, keeping the process count and reduce.
StateSet<StateKey>* SimpleStateSet::clone() {
    auto* fresh = new SimpleStateSet;
    fresh->setProcessCount(processCount);
    fresh->reduce = reduce;
    return fresh;
}

StateEntry* SimpleStateSet::newEntry(SymbolicState* state) {
    assert(state->zone.getDimension() == dimension);
    // The extra headerWords + zoneOffset words go before the encoding. For example, 3 processes, 2
    // integers and 1 meta give 2 location words, metas at offset 4 and the zone at offset 5.
    uint32_t* block = dbm::matrix::encode(state->zone.firstZone().matrix(), dimension, reduce, true,
                                          allocator.get(), base::dataAllocatorAllocate,
                                          base::dataAllocatorFree, headerWords + zoneOffset);
    auto* entry = ::new (block) StateEntry();
    uint32_t* payload = payloadOf(entry);
    // Zeroed because the ids are ORed in; with an odd process count the last high half stays 0.
    base::fillWords(payload, locationWords, 0);
    const uint32_t* ids = state->getLocationIds();
    for (uint32_t p = 0; p < processCount; ++p) payload[p / 2] |= ids[p] << (16 * (p % 2));
    base::copyWords(reinterpret_cast<int32_t*>(payload + locationWords), state->integers.data(),
                    integerCount);
    base::copyWords(reinterpret_cast<int32_t*>(payload + metasOffset), state->metas.data(),
                    metaCount);
    recordState(entry, state);
    return entry;
}

void SimpleStateSet::freeEntry(StateEntry* entry) {
    // The block's length depends on the encoded zone, so it is read back from the encoding.
    const uint32_t words = headerWords + zoneOffset + dbm::matrix::encodedWords(zoneOf(entry));
    entry->~StateEntry();
    allocator->deallocate(reinterpret_cast<uint32_t*>(entry), words);
}

AbstractStateSet::Comparison SimpleStateSet::compare(StateEntry* entry, SymbolicState* state) {
    if (!sameDiscrete(entry, state)) return unrelated;
    // The exact relation is wrapped in a callable, so it is computed only if compareWithCost calls
    // it after the loose one.
    return compareWithCost(entry, state, relation(entry, state, true),
                           [&] { return relation(entry, state); });
}

bool SimpleStateSet::covers(StateEntry* entry, SymbolicState* state) {
    return sameDiscrete(entry, state) && coversWithCost(entry, state, included(entry, state));
}

void SimpleStateSet::setProcessCount(uint32_t count) {
    processCount = count;
    // Two 16-bit ids fit in each word, rounded up, so 3 processes take 2 words.
    locationWords = (count + 1) / 2;
    metasOffset = locationWords + integerCount;
    zoneOffset = metasOffset + metaCount;
    locationScratch.resize(count);
}

bool SimpleStateSet::sameDiscrete(StateEntry* entry, const SymbolicState* state) const {
    const uint32_t* payload = payloadOf(entry);
    const uint32_t* ids = state->getLocationIds();
    for (uint32_t p = 0; p < processCount; ++p) {
        if ((payload[p / 2] >> (16 * (p % 2)) & 0xffff) != ids[p]) return false;
    }
    // Metas are not compared.
    return base::equalWords(reinterpret_cast<const int32_t*>(payload + locationWords),
                            state->integers.data(), integerCount);
}

bool SimpleStateSet::included(StateEntry* entry, const SymbolicState* state) const {
    // Passes no scratch matrix, since included is const; only Subset counts.
    return dbm::matrix::compareWithEncoded(state->zone.firstZone().matrix(), dimension,
                                           zoneOf(entry), nullptr) == dbm::Subset;
}

dbm::relation_t SimpleStateSet::relation(StateEntry* entry, const SymbolicState* state,
                                         bool loose) {
    const dbm::raw_bound_t* zone = state->zone.firstZone().matrix();
    // Both comparisons share the set's scratch matrix, which is why this method is not const.
    return loose
               ? dbm::matrix::compareWithEncodedLoose(zone, dimension, zoneOf(entry), scratch.get())
               : dbm::matrix::compareWithEncoded(zone, dimension, zoneOf(entry), scratch.get());
}
