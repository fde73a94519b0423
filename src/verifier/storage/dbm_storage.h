#pragma once
// storage::DBMStorage (kinds 1 and 2): each zone stored as a
// dbm::encoded_dbm_t full copy without the diagonal (two clocks: the
// encoder's short form), with 16-bit bounds where they fit when int16 is
// set. The relation and the hull read the stored words directly and decode
// only where those do not decide: the hull into a scratch matrix kept
// between calls, the relation into a storage::DecodedZoneCache.

#include <memory>

#include "verifier/storage/abstract_zone_storage.h"
#include "verifier/storage/decoded_zone_cache.h"

namespace storage {

class DBMStorage : public AbstractZoneStorage {
public:
    DBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad, bool int16);

    uint32_t restore(dbm::raw_bound_t* matrix, const uint32_t* handle) override;
    void release(const uint32_t* handle) override;
    void clear() override;
    const uint32_t* store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) override;
    dbm::relation_t relation(const dbm::raw_bound_t* matrix, uint32_t d,
                             const uint32_t* handle) override;
    dbm::relation_t looseRelation(const dbm::raw_bound_t* matrix, uint32_t d,
                                  const uint32_t* handle) override;
    bool includes(const dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) override;
    void convexUnion(dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) override;
    uint32_t dimension(const uint32_t* handle) const override;

protected:
    bool int16() const { return int16_; }
    // A scratch matrix of at least d*d words.
    dbm::raw_bound_t* scratch(uint32_t d);
    // The closed matrix of the stored minimal graph at handle (dimension d):
    // the cache's, decoded first unless it holds it already; valid until the
    // next call.
    const dbm::raw_bound_t* closedGraph(const uint32_t* handle, uint32_t d);

private:
    uint32_t payloadWords(const uint32_t* handle) const override;
    dbm::relation_t relate(const dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle,
                           bool loose);

    bool int16_;
    uint32_t scratchDimension_ = 13;
    std::unique_ptr<dbm::raw_bound_t[]> scratch_;
    DecodedZoneCache decoded_;
};

}  // namespace storage
