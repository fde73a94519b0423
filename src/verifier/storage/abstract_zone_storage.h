#pragma once
// storage::AbstractZoneStorage: the table, entries and reference counts that
// every zone storage kind shares; the kinds give the payload.
//
// An entry is one allocator block: a base::LinkedHashLink header (next,
// back-link, info) and the payload right behind it; the handle is the
// payload's address. info holds bits 16-31 of the zone's hash and, in bits
// 0-15, the reference count, saturating at 0xffff. Only entries whose hash
// bits match are compared with a given zone.

#include <cstdint>
#include <new>

#include "base/data_allocator.h"
#include "base/hash_table.h"
#include "base/ref.h"
#include "verifier/storage/bucket_table.h"
#include "verifier/storage/zone_storage.h"

namespace storage {

class AbstractZoneStorage : public ZoneStorage {
public:
    // The words of the header in front of every payload; the encoders
    // reserve them.
    static constexpr uint32_t headerWords = sizeof(base::LinkedHashLink) / sizeof(uint32_t);
    static constexpr uint32_t saturatedCount = 0xffff;

    AbstractZoneStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad);

    void setProperty(const char* key, const void* value) override;
    void release(const uint32_t* handle) override;
    void clear() override;
    bool isExact() const override { return exact_; }

    // Stored zones, and the buckets of the table.
    uint32_t size() const { return table_.size(); }
    uint64_t bucketCount() const { return table_.bucketCount(); }
    // The reference count of a stored zone.
    static uint32_t referenceCount(const uint32_t* handle) {
        return entryOf(handle)->info & saturatedCount;
    }

protected:
    // The handle of the entry whose payload equals(payload) accepts, its
    // count raised; else a new entry from encode(), which allocates the
    // block through allocator() with headerWords reserved in front of the
    // payload it writes.
    template <typename Equals, typename Encode>
    const uint32_t* findOrInsert(uint32_t hash, Equals equals, Encode encode) {
        const uint32_t hashBits = hash & ~saturatedCount;
        for (base::LinkedHashLink* e = table_.head(hash); e != nullptr; e = e->next) {
            if ((e->info & ~saturatedCount) == hashBits && equals(payloadOf(e))) {
                if ((e->info & saturatedCount) != saturatedCount) ++e->info;
                return payloadOf(e);
            }
        }
        return payloadOf(table_.insert(hash, [&] {
            auto* entry = ::new (encode()) base::LinkedHashLink;
            entry->info = hashBits | 1;
            return entry;
        }));
    }

    base::DataAllocator* allocator() const { return allocator_.get(); }
    bool exact() const { return exact_; }

private:
    static base::LinkedHashLink* entryOf(const uint32_t* handle) {
        return reinterpret_cast<base::LinkedHashLink*>(const_cast<uint32_t*>(handle) - headerWords);
    }
    static const uint32_t* payloadOf(const base::LinkedHashLink* entry) {
        return reinterpret_cast<const uint32_t*>(entry + 1);
    }
    // The words of a stored payload, for giving the block back.
    virtual uint32_t payloadWords(const uint32_t* handle) const = 0;

    base::Ref<base::DataAllocator> allocator_;
    BucketTable<base::LinkedHashLink> table_;
    bool exact_ = true;
};

}  // namespace storage
