/*
 * Maps zone kind numbers to storage classes and to names; the base class ignores every property.
 */
#include "verifier/storage/zone_storage.h"

#include <utility>

#include "verifier/storage/dbm_storage.h"
#include "verifier/storage/min_dbm_storage.h"
#include "verifier/storage/simple_dbm_storage.h"

namespace storage {

void ZoneStorage::setProperty(const char*, const void*) {}

base::Ref<ZoneStorage> createZoneStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad,
                                         int32_t kind) {
    // copyKind and every unknown number take the default branch, a DBMStorage with 32-bit bounds.
    // Kinds 3 and 4 share MinDBMStorage, with 16-bit bounds only for kind 4.
    switch (kind) {
        case simpleCopyKind:
            return base::Ref<ZoneStorage>(new SimpleDBMStorage(std::move(allocator), lowLoad));
        case copy16Kind:
            // Kind 2 is the same class as kind 1, with int16 set.
            return base::Ref<ZoneStorage>(new DBMStorage(std::move(allocator), lowLoad, true));
        case minimalGraphKind:
        case minimalGraph16Kind:
            return base::Ref<ZoneStorage>(
                new MinDBMStorage(std::move(allocator), lowLoad, kind == minimalGraph16Kind));
        default:
            return base::Ref<ZoneStorage>(new DBMStorage(std::move(allocator), lowLoad, false));
    }
}

const char* zoneStorageName(int32_t kind) {
    // The names follow the same mapping as createZoneStorage, so unknown kinds get the name of
    // copyKind.
    switch (kind) {
        case simpleCopyKind:
            return "Simple DBM copy";
        case copy16Kind:
            return "DBM copy on int16 without diagonal";
        case minimalGraphKind:
            return "DBM minimal graph reduction";
        case minimalGraph16Kind:
            return "DBM minimal graph reduction on int16";
        default:
            return "DBM copy without diagonal";
    }
}

}  // namespace storage
