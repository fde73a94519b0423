#pragma once
// base::DataAllocator: a pooled allocator of header-less blocks measured in
// 32-bit words, for the many small records of a state set (encoded zones,
// discrete state vectors). It is counted (base::Object): the storages of one
// state set share it through base::Ref.
//
// Blocks come from 16 MiB pools by a bump pointer, and go back onto
// last-in-first-out free lists kept per block size (a table indexed by the
// size, 145 entries at first, grown to size + 8 when a larger size is
// freed). Freeing the block that was handed out last moves the bump pointer
// back instead. The caller gives the size back when it frees a block; a
// wrong size is not detected. Debug builds assert that a freed block lies in
// the allocator's pools and is not on the free list of its size already (a
// double free).
//
// Every size is rounded up to an even number of words, so every block is
// 8-byte aligned and holds the free-list link (a pointer) in its first
// words. A request must not exceed poolWords; a larger one throws
// std::bad_alloc. When the general allocator fails (std::bad_alloc), the
// allocator is left as it was before the request. reset() keeps only the
// newest pool and voids every block handed out.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "base/object.h"
#include "base/word_allocation.h"

namespace base {

class DataAllocator : public Object {
public:
    static constexpr uint32_t poolWords = 4194304;
    static constexpr uint32_t initialTableLength = 145;

    DataAllocator();
    DataAllocator(const DataAllocator&) = delete;
    DataAllocator& operator=(const DataAllocator&) = delete;
    ~DataAllocator() override;

    // A block of words words, or null for 0 words.
    uint32_t* allocate(uint32_t words);
    // Gives back a block allocated with the same number of words; 0 words
    // does nothing.
    void deallocate(uint32_t* block, uint32_t words);
    void reset();
    // True when block lies in the used part of the newest pool or in an
    // older pool, and is not on the free list of its size.
    bool owns(const uint32_t* block, uint32_t words) const;

    // The statistics text: pools, total, allocated, available in the
    // current pool, deallocated, and the free bytes per block size.
    std::ostream& printStats(std::ostream& out) const;
    void printStats(std::FILE* file) const;

    uint32_t poolCount() const;
    uint32_t tableLength() const { return tableLength_; }

protected:
    // Memory for one pool, to be freed with ::operator delete. The
    // constructor's first pool always comes from this class's version; a
    // derived class may replace it for later pools (tests use that to
    // simulate exhaustion).
    virtual void* obtainPoolMemory(std::size_t bytes);

private:
    // The link holds the next block's address; debug builds mark it.
    struct FreeBlock {
        uintptr_t link;
        FreeBlock* next() const;
    };
    struct Pool {
        Pool* older;
        uint32_t words[poolWords];
    };

    Pool* newPool();
    static void freePools(Pool* pool) noexcept;
    void growTable(uint32_t length);
    void push(uint32_t* block, uint32_t words);
    // In the used part of the newest pool or in an older pool.
    bool inUsedPart(const uint32_t* block) const;
    bool isListed(const uint32_t* block, uint32_t size) const;
    // A block of this (rounded) size given back before, and not taken since.
    bool isFreed(const uint32_t* block, uint32_t size) const;
    uint64_t freeBlocks(uint32_t size) const;
    uint64_t freeWords() const;

    FreeBlock** freeLists_;
    uint32_t tableLength_;
    Pool* pools_ = nullptr;
    uint32_t* bump_;
    uint32_t* poolEnd_;
};

// The encoders' callbacks over a DataAllocator given as the context.
uint32_t* dataAllocatorAllocate(uint32_t words, void* allocator);
void dataAllocatorFree(uint32_t* block, uint32_t words, void* allocator);

}  // namespace base
