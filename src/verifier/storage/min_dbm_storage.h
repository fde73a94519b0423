#pragma once
// storage::MinDBMStorage (kinds 3 and 4): as storage::DBMStorage, but each
// zone stored as the smallest dbm::encoded_dbm_t of its minimal constraint
// graph (or of the full copy when that is smaller). The graph of a zone
// being stored is computed once and serves every comparison with a stored
// candidate and the encoding.

#include "verifier/storage/dbm_storage.h"

namespace storage {

class MinDBMStorage : public DBMStorage {
public:
    MinDBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad, bool int16);

    const uint32_t* store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) override;
};

}  // namespace storage
