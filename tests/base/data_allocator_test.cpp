/*
 * Exercises DataAllocator: word blocks cut from pools by a bump pointer, freed blocks kept on
 * per-size lists and reused newest first, the statistics report, ownership checks, failure when
 * pool memory runs out, and the debug assertions that refuse blocks it does not hold.
 */
#include "base/data_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "base/ref.h"

namespace {

using base::DataAllocator;
constexpr uint32_t poolWords = DataAllocator::poolWords;

std::string stats(const DataAllocator& allocator) {
    std::ostringstream out;
    allocator.printStats(out);
    return out.str();
}

TEST(DataAllocator, FreshStatistics) {
    DataAllocator allocator;
    // The first pool is obtained at construction: 16777216 bytes, all of them still available.
    EXPECT_EQ(stats(allocator),
              "DataAllocator stats: 1 pools allocated\n"
              "Total memory             : 16777216B\t= 16.0MB\n"
              "Memory allocated         : 0B\n"
              "Available in current pool: 16777216B\t= 16.0MB\n"
              "Deallocated available    : 0B\n"
              "Details of deallocated memory:\n");
}

TEST(DataAllocator, ReuseIsLastInFirstOut) {
    DataAllocator allocator;
    EXPECT_EQ(allocator.allocate(0), nullptr);

    // Back to the bump pointer and taken again from the pool.
    uint32_t* a = allocator.allocate(3);
    // Freeing the newest block moves the bump pointer back instead of listing the block.
    allocator.deallocate(a, 3);
    EXPECT_EQ(allocator.allocate(3), a);

    // Onto the list of its size, newest first.
    uint32_t* b = allocator.allocate(3);
    uint32_t* c = allocator.allocate(3);
    uint32_t* last = allocator.allocate(5);
    allocator.deallocate(b, 3);
    allocator.deallocate(c, 3);
    // owns is false for a block on a free list and for words at or beyond the bump pointer; last
    // asked for 5 words and got 6, so last + 6 is that pointer.
    EXPECT_FALSE(allocator.owns(c, 3));
    EXPECT_TRUE(allocator.owns(a, 3));
    EXPECT_FALSE(allocator.owns(last + 6, 2));  // at the bump pointer
    EXPECT_EQ(allocator.allocate(3), c);
    EXPECT_EQ(allocator.allocate(3), b);
    EXPECT_TRUE(allocator.owns(c, 3));

    // Sizes are kept even: blocks hold a pointer and stay 8-byte aligned.
    EXPECT_EQ(last - c, 4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(last) % 8, 0u);

    // Freeing a block above the table's sizes grows the table.
    EXPECT_EQ(allocator.tableLength(), 145u);
    uint32_t* big = allocator.allocate(200);
    allocator.allocate(1);
    allocator.deallocate(big, 200);
    EXPECT_EQ(allocator.tableLength(), 208u);
    // 199 rounds up to 200 and takes big from its list.
    EXPECT_EQ(allocator.allocate(199), big);
}

TEST(DataAllocator, RestOfAFullPoolServesLaterRequests) {
    DataAllocator allocator;
    uint32_t* first = allocator.allocate(poolWords - 300);
    // 302 words do not fit in the 300 words left, so a second pool opens, and the old pool's
    // 300-word rest is kept for later requests.
    uint32_t* next = allocator.allocate(302);  // overruns the pool by two words
    EXPECT_EQ(allocator.poolCount(), 2u);
    EXPECT_EQ(allocator.tableLength(), 308u);
    EXPECT_TRUE(allocator.owns(first, poolWords - 300));
    EXPECT_TRUE(allocator.owns(next, 302));
    EXPECT_EQ(allocator.allocate(300), first + poolWords - 300);

    uint32_t* small = allocator.allocate(10);
    allocator.allocate(2);
    allocator.deallocate(small, 10);
    // Two pools of 16777216 bytes, 16776008 left in the new one, 40 freed.
    EXPECT_EQ(stats(allocator),
              "DataAllocator stats: 2 pools allocated\n"
              "Total memory             : 33554432B\t= 32.0MB\n"
              "Memory allocated         : 16778432B\t= 16.0MB\n"
              "Available in current pool: 16775960B\t= 15.10MB\n"
              "Deallocated available    : 40B\n"
              "Details of deallocated memory: [10]=40B\n");

    // reset keeps one pool, the newest, restarts its bump pointer and empties the lists; blocks in
    // that pool no longer count as owned.
    allocator.reset();
    EXPECT_EQ(allocator.poolCount(), 1u);
    EXPECT_FALSE(allocator.owns(next, 302));
    EXPECT_EQ(allocator.allocate(10), next);  // lists emptied, newest pool afresh
}

TEST(DataAllocator, PoolsOfALargeStoreServeAsTheFirst) {
    // From the fifth pool on the pools ask for huge pages; their blocks are
    // written, owned and given back as any other.
    DataAllocator allocator;
    std::vector<uint32_t*> blocks;
    // The first full-pool request fills the initial pool and each later one opens a new pool, six
    // in all; writing both ends checks each block's whole range.
    for (uint32_t k = 0; k < 6; ++k) {
        uint32_t* block = allocator.allocate(poolWords);
        block[0] = k;
        block[poolWords - 1] = k;
        blocks.push_back(block);
    }
    EXPECT_EQ(allocator.poolCount(), 6u);
    for (uint32_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(allocator.owns(blocks[k], poolWords));
        EXPECT_EQ(blocks[k][0], k);
        EXPECT_EQ(blocks[k][poolWords - 1], k);
    }
    allocator.deallocate(blocks[5], poolWords);
    EXPECT_EQ(allocator.allocate(poolWords), blocks[5]);
}

TEST(DataAllocator, RequestsLargerThanAPoolAreRefused) {
    DataAllocator allocator;
    // A request may take a whole pool but no more.
    EXPECT_THROW(allocator.allocate(poolWords + 1), std::bad_alloc);
    EXPECT_NE(allocator.allocate(poolWords), nullptr);
}

// Pool memory runs out on demand.
class ExhaustibleAllocator : public DataAllocator {
public:
    bool exhausted = false;

protected:
    // Throws when exhausted is set, so every request for new pool memory fails.
    void* obtainPoolMemory(std::size_t bytes) override {
        if (exhausted) throw std::bad_alloc();
        return DataAllocator::obtainPoolMemory(bytes);
    }
};

TEST(DataAllocator, RunningOutOfMemoryChangesNothing) {
    base::Ref<ExhaustibleAllocator> allocator(new ExhaustibleAllocator);
    uint32_t* first = allocator->allocate(poolWords - 300);
    uint32_t* listed = allocator->allocate(8);
    allocator->allocate(2);
    allocator->deallocate(listed, 8);
    // At this point the first pool's rest is 290 words, and one 8-word block is listed.
    const std::string before = stats(*allocator);

    allocator->exhausted = true;
    // 400 words need a new pool, which fails; the statistics, the table length and the lists must
    // still match the state before the call.
    EXPECT_THROW(allocator->allocate(400), std::bad_alloc);
    EXPECT_EQ(stats(*allocator), before);
    EXPECT_EQ(allocator->tableLength(), 145u);
    EXPECT_EQ(allocator->allocate(8), listed);
    allocator->deallocate(listed, 8);

    allocator->exhausted = false;
    uint32_t* block = allocator->allocate(400);
    EXPECT_EQ(allocator->poolCount(), 2u);
    // With memory back, 400 words open a second pool, and the old pool's 290-word rest still
    // serves a request of exactly that size.
    EXPECT_EQ(allocator->allocate(290), first + poolWords - 290);  // the old pool's rest
    EXPECT_NE(block, nullptr);
}

TEST(DataAllocator, CallbacksReachTheAllocator) {
    DataAllocator allocator;
    uint32_t* block = base::dataAllocatorAllocate(6, &allocator);
    EXPECT_TRUE(allocator.owns(block, 6));
    base::dataAllocatorFree(block, 6, &allocator);
    EXPECT_FALSE(allocator.owns(block, 6));

    // With a null context the word-array helpers allocate and free on their own, and freeing a
    // null array is accepted.
    uint32_t* array = base::allocWordArray(6, nullptr);
    array[5] = 1;
    base::freeWordArray(array, 6, nullptr);
    base::freeWordArray(nullptr, 6, nullptr);
}

#ifndef NDEBUG
// Each misuse must stop the process with the message shown; these checks exist only in builds
// without NDEBUG.
TEST(DataAllocatorDeathTest, BlocksItDoesNotHoldAreRefused) {
    const char* const foreign = "does not own";
    const char* const twice = "freed before";
    struct Case {
        const char* name;
        std::function<void(DataAllocator&)> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"block on its free list",
         [](DataAllocator& allocator) {
             uint32_t* block = allocator.allocate(3);
             allocator.allocate(2);
             allocator.deallocate(block, 3);
             allocator.deallocate(block, 3);
         },
         twice},
        {"newest block, given back to the bump pointer",
         [](DataAllocator& allocator) {
             uint32_t* block = allocator.allocate(2);
             allocator.deallocate(block, 2);
             // After the first call the block lies at the bump pointer, so the second call is
             // refused as not owned rather than as freed twice.
             allocator.deallocate(block, 2);
         },
         foreign},
        {"block of another allocator",
         [](DataAllocator& allocator) {
             DataAllocator other;
             uint32_t* block = other.allocate(4);
             allocator.allocate(4);
             allocator.deallocate(block, 4);
         },
         foreign},
        {"block of a pool dropped by reset",
         [](DataAllocator& allocator) {
             uint32_t* block = allocator.allocate(poolWords);
             // allocate(2) opens a second pool, and reset keeps only that newest pool, so the
             // first pool's block is foreign.
             allocator.allocate(2);
             allocator.reset();
             allocator.deallocate(block, poolWords);
         },
         foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataAllocator allocator;
        EXPECT_DEATH(c.misuse(allocator), c.message);
    }

    // A block that only looks free (its words match a free link) is taken back.
    DataAllocator allocator;
    uint32_t* listed = allocator.allocate(2);
    uint32_t* lookalike = allocator.allocate(2);
    allocator.allocate(2);
    allocator.deallocate(listed, 2);
    // lookalike gets the words of a listed free block; deallocating it must still succeed, and it
    // then comes back first.
    std::copy(listed, listed + 2, lookalike);
    allocator.deallocate(lookalike, 2);
    EXPECT_EQ(allocator.allocate(2), lookalike);
}
#endif

}  // namespace
