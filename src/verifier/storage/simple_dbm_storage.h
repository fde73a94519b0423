#pragma once
// storage::SimpleDBMStorage (kind 0): each zone stored as its whole matrix,
// d*d words, except that entry [0][0] (<=0 in every closed, non-empty zone)
// holds the dimension. Entries [0][0] and [d-1][d-1] are never compared.

#include "verifier/storage/abstract_zone_storage.h"

namespace storage {

class SimpleDBMStorage : public AbstractZoneStorage {
public:
    SimpleDBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad);

    uint32_t restore(dbm::raw_bound_t* matrix, const uint32_t* handle) override;
    const uint32_t* store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) override;
    dbm::relation_t relation(const dbm::raw_bound_t* matrix, uint32_t d,
                             const uint32_t* handle) override;
    bool includes(const dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) override;
    void convexUnion(dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) override;
    uint32_t dimension(const uint32_t* handle) const override;

private:
    uint32_t payloadWords(const uint32_t* handle) const override;
};

}  // namespace storage
