#include "verifier/storage/abstract_zone_storage.h"

#include <utility>

#include "verifier/pipeline/keys.h"

namespace storage {

AbstractZoneStorage::AbstractZoneStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad)
    : allocator_(std::move(allocator)), table_(lowLoad) {}

void AbstractZoneStorage::setProperty(const char* key, const void* value) {
    if (key == pipeline::keys::exactRelation && value != nullptr) {
        exact_ = *static_cast<const bool*>(value);
    }
}

void AbstractZoneStorage::release(const uint32_t* handle) {
    if (handle == nullptr) return;
    base::LinkedHashLink* entry = entryOf(handle);
    const uint32_t count = entry->info & saturatedCount;
    if (count == saturatedCount) return;
    if (count > 1) {
        --entry->info;
        return;
    }
    const uint32_t words = headerWords + payloadWords(handle);
    table_.remove(entry);
    allocator_->deallocate(reinterpret_cast<uint32_t*>(entry), words);
}

void AbstractZoneStorage::clear() {
    // Saturated entries are never unlinked, so a handle released after the
    // clear cannot write into chains it no longer belongs to.
    table_.forEach([](base::LinkedHashLink* entry) { entry->info |= saturatedCount; });
    table_.clear();
}

}  // namespace storage
