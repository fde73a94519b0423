#pragma once
// storage::MinDBMStorage (kinds 3 and 4): as storage::DBMStorage, but each
// zone stored as the smallest dbm::encoded_dbm_t of its minimal constraint
// graph (or of the full copy when that is smaller). A stored candidate for
// a zone being stored is compared with its closed matrix (decoded, or kept
// by the relation's cache): a state set stores mostly zones that are there
// already, and the zone's own graph, dearer than a decoding, is marked only
// for a new zone's encoding.

#include "verifier/storage/dbm_storage.h"

namespace storage {

class MinDBMStorage : public DBMStorage {
public:
    MinDBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad, bool int16);

    const uint32_t* store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) override;
};

}  // namespace storage
