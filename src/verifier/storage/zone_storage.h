#pragma once
// storage::ZoneStorage: a hash-consing store of the zones of one state set.
// Each distinct zone is kept once, in a compact word encoding, with a 16-bit
// reference count; the store hands out a handle (the address of the stored
// words) and answers how a given zone relates to a stored one, its convex
// hull with it and its full matrix, decoding the stored words only where it
// must.
//
// A zone is given as a closed, non-empty matrix of dimension d >= 1
// (dbm::raw_bound_t, row-major, clock 0 the reference clock); all zones of
// one storage have the same dimension. The zone of dimension 1 is never
// stored: its handle is null, and every operation takes null as that zone.
// Equal zones must be stored with equal hashes. A handle stays valid until
// its last reference is released or the storage goes; the storage's memory
// comes from a base::DataAllocator it shares with the state set's discrete
// storage.

#include <cstdint>

#include "base/data_allocator.h"
#include "base/object.h"
#include "base/ref.h"
#include "dbm/bound.h"
#include "dbm/relation.h"

namespace storage {

class ZoneStorage : public base::Object {
public:
    // Keys are those of verifier/pipeline/keys.h, recognised by address:
    // "base:EXACT_RELATION" (keys::exactRelation) points to a bool that
    // selects the exact relation (true) or inclusion only. The base ignores
    // every key.
    virtual void setProperty(const char* key, const void* value);

    // Writes the stored zone's d*d bounds into matrix; answers d.
    virtual uint32_t restore(dbm::raw_bound_t* matrix, const uint32_t* handle) = 0;
    // The handle of the stored zone equal to the given one, stored first
    // when absent; otherwise its count grows by one (up to 0xffff, where it
    // stays and the zone is kept for the life of the storage).
    virtual const uint32_t* store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) = 0;
    // Gives one reference back; the zone goes with the last. Null is ignored.
    virtual void release(const uint32_t* handle) = 0;
    // Forgets every stored zone. The handles given out stay readable and
    // releasing them does nothing; their words stay with the allocator.
    virtual void clear() = 0;
    // The relation of the given zone to the stored one (Superset: the given
    // zone contains it). Without the exact relation only Subset or
    // Different is answered. Null answers Equal, or Subset when not exact.
    virtual dbm::relation_t relation(const dbm::raw_bound_t* matrix, uint32_t d,
                                     const uint32_t* handle) = 0;
    // As relation, except that a zone the stored words show to lie within
    // the stored one is answered Subset at once, without decoding them to
    // tell Equal (which the kinds that never decode still answer).
    virtual dbm::relation_t looseRelation(const dbm::raw_bound_t* matrix, uint32_t d,
                                          const uint32_t* handle) {
        return relation(matrix, d, handle);
    }
    // The stored zone contains the given one (relation Subset or Equal),
    // answered from the stored words without decoding them. Null contains
    // the zone of dimension 1.
    virtual bool includes(const dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) = 0;
    virtual bool isExact() const = 0;
    // The given matrix becomes the convex hull of itself and the stored
    // zone; it stays closed.
    virtual void convexUnion(dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) = 0;
    virtual uint32_t dimension(const uint32_t* handle) const = 0;
};

// The storage kinds, by number.
enum ZoneStorageKind : int32_t {
    simpleCopyKind = 0,      // the whole matrix
    copyKind = 1,            // full copy without the diagonal, 32-bit bounds
    copy16Kind = 2,          // the same with 16-bit bounds where they fit
    minimalGraphKind = 3,    // the minimal constraint graph, 32-bit bounds
    minimalGraph16Kind = 4,  // the same with 16-bit bounds where they fit
    defaultZoneStorageKind = copyKind,
};

// A storage of the kind, unknown kinds giving the default kind, sharing the
// allocator. With lowLoad its table doubles at half the load.
base::Ref<ZoneStorage> createZoneStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad,
                                         int32_t kind);
// The kind's name; unknown kinds give the default kind's.
const char* zoneStorageName(int32_t kind);

}  // namespace storage
