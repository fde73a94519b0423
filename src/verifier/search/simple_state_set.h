// SimpleStateSet: a state set whose entry is one block holding the whole
// state: the StateEntry header, the location ids as 16-bit values (two per
// word, the first process in the low half), the integer values, the meta
// values, and the encoded first zone (dbm::matrix::encode: the minimal graph
// when "verifier:REDUCE" is true, the default, else the full copy; 16-bit
// bounds where they fit). Nothing is shared between entries. Blocks come
// from the set's own base::DataAllocator.
//
// Discrete parts and costs compare as in StorageStateSet; the zone relation
// is read from the encoding, decoding into a scratch matrix only where the
// stored constraints do not decide. The integer, meta and clock counts are
// those of the information tables when the set is made; "verifier:SYSTEM"
// gives the process count.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/data_allocator.h"
#include "base/ref.h"
#include "dbm/bound.h"
#include "dbm/encoded_dbm.h"
#include "verifier/search/abstract_state_set.h"

class SimpleStateSet final : public AbstractStateSet {
public:
    SimpleStateSet();

    void setProperty(const char* key, void* value) override;
    void retrieve(StateKey key, SymbolicState* out) override;
    StateSet<StateKey>* clone() override;

protected:
    StateEntry* newEntry(SymbolicState* state) override;
    void freeEntry(StateEntry* entry) override;
    Comparison compare(StateEntry* entry, SymbolicState* state) override;
    bool covers(StateEntry* entry, SymbolicState* state) override;

private:
    static constexpr uint32_t headerWords = sizeof(StateEntry) / sizeof(uint32_t);

    void setProcessCount(uint32_t count);
    static uint32_t* payloadOf(StateEntry* entry) {
        return reinterpret_cast<uint32_t*>(entry) + headerWords;
    }
    const dbm::encoded_dbm_t* zoneOf(StateEntry* entry) const {
        return payloadOf(entry) + zoneOffset;
    }
    bool sameDiscrete(StateEntry* entry, const SymbolicState* state) const;
    // The entry's zone contains the state's first zone.
    bool included(StateEntry* entry, const SymbolicState* state) const;
    // Of the state's first zone to the entry's zone; loose, Subset may stand
    // for Equal.
    dbm::relation_t relation(StateEntry* entry, const SymbolicState* state, bool loose = false);

    uint32_t processCount = 0;
    // Payload offsets in words: the integers follow the location words.
    uint32_t locationWords = 0;
    uint32_t metasOffset;
    uint32_t zoneOffset;
    const uint32_t integerCount;
    const uint32_t metaCount;
    const uint32_t dimension;
    bool reduce = true;
    const std::unique_ptr<dbm::raw_bound_t[]> scratch;
    base::Ref<base::DataAllocator> allocator;
    std::vector<uint32_t> locationScratch;
};
