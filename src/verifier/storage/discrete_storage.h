#pragma once
// storage::DiscreteStorage: a hash-consing store of the discrete vectors of
// one state set (locations by global id, integer values, meta values), each
// a vector of n int32 values. Every distinct vector is kept once; the store
// hands out a handle, which short vectors of small values may fill by
// themselves without any stored words.
//
// A handle is pointer-sized: either the address of a stored block or a
// packed value in the low 32 bits (the upper bits 0); the empty vector's
// handle is 0. Equal vectors must be stored with equal hashes. Stored
// vectors stay until the storage goes (release does nothing; clear only
// forgets them), so handles stay valid for the life of the storage. The
// memory comes from a base::DataAllocator shared with the state set's zone
// storage.

#include <cstdint>

#include "base/data_allocator.h"
#include "base/object.h"
#include "base/ref.h"

namespace storage {

using DiscreteHandle = uintptr_t;

class DiscreteStorage : public base::Object {
public:
    explicit DiscreteStorage(base::Ref<base::DataAllocator> allocator);

    // The handle of the n values, stored first when absent.
    virtual DiscreteHandle store(const int32_t* values, uint32_t n, uint32_t hash) = 0;
    // The handle holds exactly these n values.
    virtual bool equals(const int32_t* values, uint32_t n, DiscreteHandle handle) const = 0;
    // Writes the held values into out; answers their number.
    virtual uint32_t restore(int32_t* out, DiscreteHandle handle) const = 0;
    virtual uint32_t length(DiscreteHandle handle) const = 0;
    virtual void release(DiscreteHandle handle) = 0;
    // Forgets every stored vector; its words stay with the allocator and the
    // handles stay readable.
    virtual void clear() = 0;

protected:
    base::DataAllocator* allocator() const { return allocator_.get(); }

private:
    base::Ref<base::DataAllocator> allocator_;
};

// The storage kinds, by number.
enum DiscreteStorageKind : int32_t {
    copyIntKind = 0,      // plain copies
    compressIntKind = 1,  // packed into the handle, or bit-packed blocks
    defaultDiscreteStorageKind = copyIntKind,
};

// A storage of the kind, unknown kinds giving the default kind, sharing the
// allocator. With lowLoad its table doubles at half the load.
base::Ref<DiscreteStorage> createDiscreteStorage(base::Ref<base::DataAllocator> allocator,
                                                 bool lowLoad, int32_t kind);
// "Copy integers" or "Compress integers"; unknown kinds give the default
// kind's name.
const char* discreteStorageName(int32_t kind);

}  // namespace storage
