/*
 * Chooses the discrete storage class from the kind number: CompressIntStorage for compressIntKind
 * and CopyIntStorage for every other number. The names follow the same test, so unknown kinds get
 * the copy storage and its name.
 */
#include "verifier/storage/discrete_storage.h"

#include <utility>

#include "verifier/storage/compress_int_storage.h"
#include "verifier/storage/copy_int_storage.h"

namespace storage {

DiscreteStorage::DiscreteStorage(base::Ref<base::DataAllocator> allocator)
    : allocator_(std::move(allocator)) {}

base::Ref<DiscreteStorage> createDiscreteStorage(base::Ref<base::DataAllocator> allocator,
                                                 bool lowLoad, int32_t kind) {
    if (kind == compressIntKind) {
        return base::Ref<DiscreteStorage>(new CompressIntStorage(std::move(allocator), lowLoad));
    }
    return base::Ref<DiscreteStorage>(new CopyIntStorage(std::move(allocator), lowLoad));
}

const char* discreteStorageName(int32_t kind) {
    return kind == compressIntKind ? "Compress integers" : "Copy integers";
}

}  // namespace storage
