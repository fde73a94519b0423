/*
 * Hands out word blocks from exact-size free lists first, then from the bump pointer of the newest
 * pool, then from a fresh pool, whose predecessor's unused tail goes onto a free list. The newest
 * pool is the only one with a used and an unused part; older pools count as wholly used, their
 * tails included. The debug checks, the statistics and reset all walk the same pool chain (pools_,
 * newest first, through older) and the same size-indexed list table.
 */
#include "base/data_allocator.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/file_stream_buffer.h"
#include "base/huge_pages.h"
#include "base/print.h"

namespace base {

namespace {

// From this many pools on (64 MiB) a store counts as large.
constexpr uint32_t largeStorePools = 4;

constexpr uint64_t poolBytes = uint64_t{DataAllocator::poolWords} * sizeof(uint32_t);

// Debug builds mark the link of every free block in its top 16 bits, which
// user-space addresses leave clear: a block given back that bears the mark is
// looked for on its free list, so a double free costs no scan otherwise.
#ifdef NDEBUG
constexpr std::uintptr_t freeMark = 0;
#else
// With a null head the stored link is the mark alone, and next() strips it back to null.
constexpr std::uintptr_t freeMark = std::uintptr_t{0xF2EE} << 48;
#endif

// Sizes are kept even so that every block is 8-byte aligned and can hold
// the free-list link. Only called with words <= poolWords.
uint32_t roundedSize(uint32_t words) {
    // Example: 3 words become 4 and 4 stay 4; words <= poolWords keeps the + 1 from wrapping.
    return (words + 1) & ~1u;
}

bool inRange(const uint32_t* block, const uint32_t* begin, const uint32_t* end) {
    // The addresses are compared as integers, because relational comparison of pointers into
    // different pools is unspecified in C++.
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<std::uintptr_t>(begin) <= address &&
           address < reinterpret_cast<std::uintptr_t>(end);
}

void printStatsLine(std::ostream& out, const char* label, uint64_t bytes) {
    out << label << ": " << bytes << 'B';
    if (bytes > 1024) printMemorySize(out << "\t= ", bytes);
    out << '\n';
}

}  // namespace

void DataAllocator::freePools(Pool* pool) noexcept {
    while (pool != nullptr) {
        Pool* older = pool->older;
        ::operator delete(pool);
        pool = older;
    }
}

DataAllocator::DataAllocator()
    : freeLists_(new FreeBlock* [initialTableLength] {}), tableLength_(initialTableLength) {
    // A constructor that throws runs no destructor, so the table is freed here. pools_ is still
    // null, poolCount() is 0 and this first pool gets no huge-page advice.
    try {
        pools_ = newPool();
    } catch (...) {
        delete[] freeLists_;
        throw;
    }
    pools_->older = nullptr;
    bump_ = pools_->words;
    poolEnd_ = pools_->words + poolWords;
}

DataAllocator::~DataAllocator() {
    freePools(pools_);
    delete[] freeLists_;
}

void* DataAllocator::obtainPoolMemory(std::size_t bytes) {
    return ::operator new(bytes);
}

DataAllocator::Pool* DataAllocator::newPool() {
    void* memory = obtainPoolMemory(sizeof(Pool));
    // A Pool is 16 MiB plus the link, enough for adviseHugePages to act; the advice starts with
    // the fifth pool.
    if (poolCount() >= largeStorePools) adviseHugePages(memory, sizeof(Pool));
    // The placement new leaves the words uninitialised, and the caller sets older.
    return ::new (memory) Pool;
}

uint32_t* DataAllocator::allocate(uint32_t words) {
    if (words == 0) return nullptr;
    if (words > poolWords) throw std::bad_alloc();
    const uint32_t size = roundedSize(words);

    // Only an exact size match is reused; a larger listed block is never split.
    if (size < tableLength_ && freeLists_[size] != nullptr) {
        FreeBlock* block = freeLists_[size];
        freeLists_[size] = block->next();
        // Clearing the mark keeps a live block from passing isFreed's quick test unless its user
        // writes the same pattern.
        if constexpr (freeMark != 0) block->link = 0;
        return reinterpret_cast<uint32_t*>(block);
    }

    const auto rest = static_cast<uint32_t>(poolEnd_ - bump_);
    if (size <= rest) {
        uint32_t* block = bump_;
        bump_ += size;
        return block;
    }

    // A new pool: obtain everything that can fail before changing anything.
    Pool* pool = newPool();
    // Sizes and poolWords are even, so rest is even, and when it is not 0 it is at least 2 words,
    // room for a FreeBlock. Here rest < size. Example: rest = 6 and size = 8 put a 6-word block on
    // list 6, and the new pool hands out its first 8 words.
    if (rest >= tableLength_) {
        try {
            growTable(rest + 8);
        } catch (...) {
            ::operator delete(pool);
            throw;
        }
    }
    if (rest > 0) push(bump_, rest);
    pool->older = pools_;
    pools_ = pool;
    bump_ = pool->words + size;
    poolEnd_ = pool->words + poolWords;
    return pool->words;
}

void DataAllocator::deallocate(uint32_t* block, uint32_t words) {
    if (words == 0) return;
    const uint32_t size = roundedSize(words);
    assert(inUsedPart(block) && "deallocate of a block the allocator does not own");
    assert(!isFreed(block, size) && "deallocate of a block freed before");
    // Only the block just below the bump pointer is taken back this way; listed blocks below it
    // stay on their lists.
    if (block + size == bump_) {
        bump_ = block;
        return;
    }
    if (size >= tableLength_) growTable(size + 8);
    push(block, size);
}

DataAllocator::FreeBlock* DataAllocator::FreeBlock::next() const {
    return reinterpret_cast<FreeBlock*>(link & ~freeMark);
}

void DataAllocator::push(uint32_t* block, uint32_t words) {
    // The link is written into the block's own first two words, so the block's contents are lost.
    const auto link = reinterpret_cast<std::uintptr_t>(freeLists_[words]) | freeMark;
    freeLists_[words] = ::new (block) FreeBlock{link};
}

void DataAllocator::growTable(uint32_t length) {
    // The new table is obtained before the old one is freed, so a failing new[] leaves the table
    // as it was.
    FreeBlock** table = new FreeBlock*[length];
    for (uint32_t i = 0; i < length; ++i) table[i] = i < tableLength_ ? freeLists_[i] : nullptr;
    delete[] freeLists_;
    freeLists_ = table;
    tableLength_ = length;
}

void DataAllocator::reset() {
    // The newest pool stays, so poolEnd_ is still right. tableLength_ does not shrink.
    freePools(pools_->older);
    pools_->older = nullptr;
    bump_ = pools_->words;
    for (uint32_t i = 0; i < tableLength_; ++i) freeLists_[i] = nullptr;
}

bool DataAllocator::inUsedPart(const uint32_t* block) const {
    // Only the newest pool stops at bump_; older pools count in full, because their tails were
    // pushed as free blocks.
    bool inside = inRange(block, pools_->words, bump_);
    for (const Pool* pool = pools_->older; pool != nullptr && !inside; pool = pool->older) {
        inside = inRange(block, pool->words, pool->words + poolWords);
    }
    return inside;
}

bool DataAllocator::isListed(const uint32_t* block, uint32_t size) const {
    // No block of a size at or beyond the table was ever pushed.
    if (size >= tableLength_) return false;
    for (const FreeBlock* free = freeLists_[size]; free != nullptr; free = free->next()) {
        if (reinterpret_cast<const uint32_t*>(free) == block) return true;
    }
    return false;
}

bool DataAllocator::isFreed(const uint32_t* block, uint32_t size) const {
    std::uintptr_t link;
    // memcpy reads the first word's bytes without treating a block that may be live as a
    // FreeBlock.
    std::memcpy(&link, block, sizeof link);
    return (link & freeMark) == freeMark && isListed(block, size);
}

bool DataAllocator::owns(const uint32_t* block, uint32_t words) const {
    const bool inside = inUsedPart(block);
    // A size above poolWords is not rounded or looked up; only the range test decides.
    if (!inside || words > poolWords) return inside;
    return !isListed(block, roundedSize(words));
}

uint32_t DataAllocator::poolCount() const {
    uint32_t count = 0;
    for (const Pool* pool = pools_; pool != nullptr; pool = pool->older) ++count;
    return count;
}

uint64_t DataAllocator::freeBlocks(uint32_t size) const {
    uint64_t blocks = 0;
    for (const FreeBlock* free = freeLists_[size]; free != nullptr; free = free->next()) ++blocks;
    return blocks;
}

uint64_t DataAllocator::freeWords() const {
    uint64_t words = 0;
    for (uint32_t size = 0; size < tableLength_; ++size) words += size * freeBlocks(size);
    return words;
}

std::ostream& DataAllocator::printStats(std::ostream& out) const {
    const uint64_t pools = poolCount();
    const uint64_t deallocated = freeWords() * sizeof(uint32_t);
    const uint64_t available = static_cast<uint64_t>(poolEnd_ - bump_) * sizeof(uint32_t);
    out << "DataAllocator stats: " << pools << " pools allocated\n";
    printStatsLine(out, "Total memory             ", pools * poolBytes);
    // The tails of older pools were pushed as free blocks, so they count as deallocated, not as
    // allocated.
    printStatsLine(out, "Memory allocated         ", pools * poolBytes - available - deallocated);
    printStatsLine(out, "Available in current pool", available);
    printStatsLine(out, "Deallocated available    ", deallocated);
    out << "Details of deallocated memory:";
    for (uint32_t size = 0; size < tableLength_; ++size) {
        const uint64_t blocks = freeBlocks(size);
        // Four bytes per word: list size 6 with 2 blocks prints 48 bytes.
        if (blocks > 0) printMemorySize(out << " [" << size << "]=", blocks * size * 4);
    }
    return out << '\n';
}

void DataAllocator::printStats(std::FILE* file) const {
    io::printToFile(file, [this](std::ostream& out) { printStats(out); });
}

// The context must point to a DataAllocator; it is cast back without a check.
uint32_t* dataAllocatorAllocate(uint32_t words, void* allocator) {
    return static_cast<DataAllocator*>(allocator)->allocate(words);
}

void dataAllocatorFree(uint32_t* block, uint32_t words, void* allocator) {
    static_cast<DataAllocator*>(allocator)->deallocate(block, words);
}

}  // namespace base
