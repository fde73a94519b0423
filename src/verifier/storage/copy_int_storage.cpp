/*
 * Keeps each distinct nonempty vector once, as a plain copy in a block of the table, and hands out
 * the block's address as its handle. store finds or inserts a block by comparing header words and
 * then the data words. length, equals and restore read the count back from the header or from the
 * count word.
 */
#include "verifier/storage/copy_int_storage.h"

#include <utility>

#include "base/words.h"

namespace storage {

namespace {

constexpr uint32_t longFlag = 0x8000;

bool isLong(const base::HashLink* block) {
    return (block->hash & longFlag) != 0;
}

}  // namespace

CopyIntStorage::CopyIntStorage(base::Ref<base::DataAllocator> allocator, bool lowLoad)
    : DiscreteStorage(std::move(allocator)), table_(lowLoad) {}

DiscreteHandle CopyIntStorage::store(const int32_t* values, uint32_t n, uint32_t hash) {
    if (n == 0) return 0;
    // 0x8000 is both the flag and the limit, since counts up to 0x7fff sit in bits 0-14. For n = 5
    // the header is (hash & 0xffff0000) | 5.
    const bool longForm = n >= longFlag;
    const uint32_t header = (hash & hashBits) | (longForm ? longFlag : n);
    const auto* words = reinterpret_cast<const uint32_t*>(values);
    return findOrInsert(
        hash, header, longForm, n, n,
        [&](const uint32_t* data) { return base::equalWords(data, words, n); },
        [&](uint32_t* data) { base::copyWords(data, words, n); });
}

uint32_t CopyIntStorage::length(DiscreteHandle handle) const {
    if (handle == 0) return 0;
    const base::HashLink* block = blockOf(handle);
    return isLong(block) ? countWord(block) : block->hash & (longFlag - 1);
}

bool CopyIntStorage::equals(const int32_t* values, uint32_t n, DiscreteHandle handle) const {
    if (handle == 0) return n == 0;
    const base::HashLink* block = blockOf(handle);
    // The call is qualified so that this block layout is read even when a subclass overrides
    // length with its own encoding.
    if (CopyIntStorage::length(handle) != n) return false;
    const auto* words = reinterpret_cast<const uint32_t*>(values);
    return base::equalWords(dataOf(block, isLong(block)), words, n);
}

uint32_t CopyIntStorage::restore(int32_t* out, DiscreteHandle handle) const {
    if (handle == 0) return 0;
    const base::HashLink* block = blockOf(handle);
    const uint32_t n = CopyIntStorage::length(handle);
    base::copyWords(reinterpret_cast<uint32_t*>(out), dataOf(block, isLong(block)), n);
    return n;
}

}  // namespace storage
