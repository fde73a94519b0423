/*
 * Stores zones as encoded minimal graphs through the base's findOrInsert. A candidate is compared
 * first on its encoded words, and otherwise against the closed matrix that the base decodes or
 * finds in its cache.
 */
#include "verifier/storage/min_dbm_storage.h"

#include <optional>
#include <utility>

#include "base/words.h"

#include "dbm/encoded_compare.h"
#include "dbm/encoding.h"
#include "dbm/minimal_graph.h"

namespace storage {

MinDBMStorage::MinDBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad, bool int16)
    : DBMStorage(std::move(allocator), lowLoad, int16) {}

const uint32_t* MinDBMStorage::store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) {
    // Dimension 1 is never stored; its handle is null.
    if (d < 2) return nullptr;
    return findOrInsert(
        hash,
        [&](const uint32_t* payload) {
            // An empty answer means the encoded words alone cannot decide equality.
            if (std::optional<bool> answer = dbm::matrix::equalsWithoutDecoding(matrix, d, payload)) {
                return *answer;
            }
            return base::equalWords(matrix, closedGraph(payload, d), d * d);
        },
        [&] {
            // Runs only when no stored zone matched; the new block gets headerWords in front of
            // the encoding.
            dbm::matrix::GraphBits graph(d);
            uint32_t* bits = graph.data();
            const uint32_t count = dbm::matrix::markMinimalGraph(matrix, d, bits);
            return dbm::matrix::encodeMarkedGraph(matrix, d, bits, count, int16(), allocator(),
                                                  base::dataAllocatorAllocate,
                                                  base::dataAllocatorFree, headerWords);
        });
}

}  // namespace storage
