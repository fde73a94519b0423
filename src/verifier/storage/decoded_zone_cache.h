#pragma once
// storage::DecodedZoneCache: closed matrices of stored minimal graphs, kept
// between the relations of one zone storage. A state set relates each new
// state to every stored zone of its discrete state, of which there may be
// thousands, and the zones that the stored constraints alone cannot relate
// are closed again at every such meeting; the cache closes them once.
//
// Direct mapped by handle, with as many slots as the storage holds zones
// and at most maxBytes of matrices (growing drops what was kept). A zone's
// matrix is kept from its second decoding on, so that a zone met once costs
// no copy into the cache. A released handle must be forgotten: its block
// may come back for another zone.

#include <cstdint>
#include <memory>

#include "dbm/bound.h"

namespace storage {

class DecodedZoneCache {
public:
    static constexpr uint64_t maxBytes = uint64_t{2} << 20;

    // Where the closed matrix of the zone at handle, of dimension d, is read
    // or decoded: the kept matrix, with *holds telling whether it holds the
    // zone already and to be set once it does; or scratch (holds false), for
    // a zone not met lately. zones: the number the storage holds.
    struct Place {
        dbm::raw_bound_t* matrix;
        bool* holds;
    };
    Place place(const uint32_t* handle, uint32_t d, uint32_t zones, dbm::raw_bound_t* scratch);
    void forget(const uint32_t* handle);
    void clear();

private:
    struct Slot {
        const uint32_t* handle = nullptr;
        bool holds = false;
    };
    Slot* slotOf(const uint32_t* handle) const;
    // Slots for this many zones of dimension d, within maxBytes.
    void grow(uint32_t d, uint32_t zones);

    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<dbm::raw_bound_t[]> matrices_;
    uint32_t bits_ = 0;
    uint32_t dimension_ = 0;
    bool full_ = false;
    bool scratchHolds_ = false;
};

}  // namespace storage
