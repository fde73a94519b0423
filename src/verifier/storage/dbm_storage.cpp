/*
 * Stores zone matrices in the dbm library's encoded form, one counted entry per distinct zone. It
 * answers relation, inclusion and convex-union queries against a stored zone. A null handle stands
 * for the one-clock zone, which is never stored. Comparisons first try to answer from the
 * encoding; only when that fails is the zone decoded, into a place from the decoded-zone cache,
 * which release and clear keep in step with the table.
 */
#include "verifier/storage/dbm_storage.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "dbm/encoded_compare.h"
#include "dbm/encoded_dbm.h"
#include "dbm/encoding.h"
#include "dbm/matrix_query.h"

namespace storage {

DBMStorage::DBMStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad, bool int16)
    : AbstractZoneStorage(std::move(allocator), lowLoad),
      int16_(int16),
      scratch_(new dbm::raw_bound_t[size_t{scratchDimension_} * scratchDimension_]) {}

const uint32_t* DBMStorage::store(const dbm::raw_bound_t* matrix, uint32_t d, uint32_t hash) {
    // Zones below dimension 2 get the null handle, which restore turns back into the 1 x 1 matrix
    // holding only the <= 0 bound.
    if (d < 2) return nullptr;
    return findOrInsert(
        hash,
        [&](const uint32_t* payload) { return dbm::matrix::equalsEncoded(matrix, d, payload); },
        [&] {
            return dbm::matrix::encode(matrix, d, false, int16_, allocator(),
                                       base::dataAllocatorAllocate, base::dataAllocatorFree,
                                       headerWords);
        });
}

void DBMStorage::release(const uint32_t* handle) {
    // The cache entry is forgotten first, before the base release can give the block back and its
    // address be reused by another zone.
    if (handle != nullptr) decoded_.forget(handle);
    AbstractZoneStorage::release(handle);
}

void DBMStorage::clear() {
    decoded_.clear();
    AbstractZoneStorage::clear();
}

uint32_t DBMStorage::restore(dbm::raw_bound_t* matrix, const uint32_t* handle) {
    if (handle == nullptr) {
        matrix[0] = dbm::rawLeZero;
        return 1;
    }
    return dbm::matrix::decode(matrix, handle);
}

dbm::relation_t DBMStorage::relation(const dbm::raw_bound_t* matrix, uint32_t d,
                                     const uint32_t* handle) {
    return relate(matrix, d, handle, false);
}

dbm::relation_t DBMStorage::looseRelation(const dbm::raw_bound_t* matrix, uint32_t d,
                                          const uint32_t* handle) {
    return relate(matrix, d, handle, true);
}

bool DBMStorage::includes(const dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) {
    return handle == nullptr ||
           dbm::matrix::compareWithEncoded(matrix, d, handle, nullptr) == dbm::Subset;
}

void DBMStorage::convexUnion(dbm::raw_bound_t* matrix, uint32_t d, const uint32_t* handle) {
    if (handle != nullptr) dbm::matrix::hullWithEncoded(matrix, d, handle, scratch(d));
}

uint32_t DBMStorage::dimension(const uint32_t* handle) const {
    return handle == nullptr ? 1 : dbm::encoded::dimension(handle[0]);
}

uint32_t DBMStorage::payloadWords(const uint32_t* handle) const {
    return dbm::matrix::encodedWords(handle);
}

dbm::relation_t DBMStorage::relate(const dbm::raw_bound_t* matrix, uint32_t d,
                                   const uint32_t* handle, bool loose) {
    // Without an exact relation only inclusion is told apart: the answer is Subset or Different,
    // never Equal or Superset.
    if (!exact()) return includes(matrix, d, handle) ? dbm::Subset : dbm::Different;
    if (handle == nullptr) return dbm::Equal;
    if (std::optional<dbm::relation_t> answer =
            dbm::matrix::relateWithoutDecoding(matrix, d, handle, loose)) {
        return *answer;
    }
    // Falls back to the decoded matrix only when the encoding alone leaves the relation open.
    return dbm::matrix::compare(matrix, closedGraph(handle, d), d);
}

const dbm::raw_bound_t* DBMStorage::closedGraph(const uint32_t* handle, uint32_t d) {
    const DecodedZoneCache::Place place = decoded_.place(handle, d, size(), scratch(d));
    // The cached place may already hold this zone's decoded matrix, in which case decoding is
    // skipped.
    if (!*place.holds) {
        dbm::matrix::decode(place.matrix, handle);
        *place.holds = true;
    }
    return place.matrix;
}

dbm::raw_bound_t* DBMStorage::scratch(uint32_t d) {
    if (d > scratchDimension_) {
        // Two clocks of headroom, so that a storage whose zones grow by a
        // clock at a time does not reallocate each time.
        const size_t grown = size_t{d} + 2;
        // The old buffer and its contents are dropped. For d = 10, the new buffer holds 12 x 12 =
        // 144 bounds.
        scratch_.reset(new dbm::raw_bound_t[grown * grown]);
        scratchDimension_ = d + 2;
    }
    return scratch_.get();
}

}  // namespace storage
