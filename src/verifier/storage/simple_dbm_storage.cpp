/*
 * Stores each zone as a plain d*d copy with the dimension in word 0. Restore, inclusion,
 * comparison and the hull therefore all work on the stored words directly, without decoding.
 */
#include "verifier/storage/simple_dbm_storage.h"

#include <utility>

#include "base/words.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"

namespace storage {

namespace {

// The stored matrix; its entry [0][0] reads as the dimension, which the
// matrix comparisons and the hull skip.
const dbm::raw_bound_t* boundsOf(const uint32_t* handle) {
    return reinterpret_cast<const dbm::raw_bound_t*>(handle);
}

}  // namespace

SimpleDBMStorage::SimpleDBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad)
    : AbstractZoneStorage(std::move(allocator), lowLoad) {}

const uint32_t* SimpleDBMStorage::store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) {
    if (d < 2) return nullptr;
    const uint32_t words = d * d;
    return findOrInsert(
        hash,
        [&](const uint32_t* payload) {
            // Example d = 3: the matrix has nine words, of which words 1 to 7 are compared,
            // skipping [0][0] (the dimension) and [2][2].
            return payload[0] == d &&
                   base::equalWords(boundsOf(payload) + 1, matrix + 1, words - 2);
        },
        [&] {
            // The payload follows headerWords of header in the same block; the dimension
            // overwrites [0][0] after the copy.
            uint32_t* block = allocator()->allocate(headerWords + words);
            uint32_t* payload = block + headerWords;
            base::copyWords(reinterpret_cast<dbm::raw_bound_t*>(payload), matrix, words);
            payload[0] = d;
            return block;
        });
}

uint32_t SimpleDBMStorage::restore(dbm::raw_bound_t* matrix, const uint32_t* handle) {
    if (handle == nullptr) {
        // Null is the zone of dimension 1, whose only entry is <=0.
        matrix[0] = dbm::rawLeZero;
        return 1;
    }
    const uint32_t d = handle[0];
    base::copyWords(matrix, boundsOf(handle), d * d);
    // Word 0 held the dimension, so the closed zone's [0][0] is put back.
    matrix[0] = dbm::rawLeZero;
    return d;
}

dbm::relation_t SimpleDBMStorage::relation(const dbm::raw_bound_t* matrix, uint32_t d,
                                           const uint32_t* handle) {
    // Without the exact relation only inclusion is tested, so the answer is Subset or Different.
    if (!exact()) return includes(matrix, d, handle) ? dbm::Subset : dbm::Different;
    if (handle == nullptr) return dbm::Equal;
    // A stored zone of another dimension is never equal to the given zone, nor does it include it.
    if (handle[0] != d) return dbm::Different;
    return dbm::matrix::compare(matrix, boundsOf(handle), d);
}

bool SimpleDBMStorage::includes(const dbm::raw_bound_t* matrix, uint32_t d,
                                const uint32_t* handle) {
    if (handle == nullptr) return true;
    return handle[0] == d && dbm::matrix::includedIn(matrix, boundsOf(handle), d);
}

void SimpleDBMStorage::convexUnion(dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) {
    // The zone of dimension 1 adds nothing to the hull.
    if (handle != nullptr) dbm::matrix::hullInto(matrix, boundsOf(handle), d);
}

uint32_t SimpleDBMStorage::dimension(const uint32_t* handle) const {
    return handle == nullptr ? 1 : handle[0];
}

uint32_t SimpleDBMStorage::payloadWords(const uint32_t* handle) const {
    // The payload is exactly the d*d matrix words.
    return handle[0] * handle[0];
}

}  // namespace storage
