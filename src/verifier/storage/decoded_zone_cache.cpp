/*
 * Maps each handle to one slot by multiplicative hashing over a power-of-two table, with slot k's
 * matrix at offset k*d*d of one array. place regrows first when needed, claims the slot the first
 * time a handle is met and hands out the kept matrix from the second time on; forget and clear
 * only reset slots.
 */
#include "verifier/storage/decoded_zone_cache.h"

#include <bit>

namespace storage {

namespace {

constexpr uint32_t fewestBits = 6;

}  // namespace

DecodedZoneCache::Place DecodedZoneCache::place(const uint32_t* handle, uint32_t d,
                                                uint32_t zones, dbm::raw_bound_t* scratch) {
    // Growing replaces both arrays, so every kept matrix and slot is dropped; once full_ is set,
    // more zones no longer regrow.
    if (d != dimension_ || (!full_ && zones > (1u << bits_))) grow(d, zones);
    Slot* slot = slotOf(handle);
    // A different handle already in the slot is evicted here.
    if (slot->handle != handle) {
        // First met: remembered, decoded into the scratch.
        slot->handle = handle;
        slot->holds = false;
        scratchHolds_ = false;
        return {scratch, &scratchHolds_};
    }
    const size_t index = static_cast<size_t>(slot - slots_.get());
    return {matrices_.get() + index * d * d, &slot->holds};
}

void DecodedZoneCache::forget(const uint32_t* handle) {
    if (slots_ == nullptr) return;
    Slot* slot = slotOf(handle);
    if (slot->handle == handle) *slot = Slot();
}

void DecodedZoneCache::clear() {
    for (uint64_t k = 0; slots_ != nullptr && k < (uint64_t{1} << bits_); ++k) slots_[k] = Slot();
}

DecodedZoneCache::Slot* DecodedZoneCache::slotOf(const uint32_t* handle) const {
    const uint64_t key = reinterpret_cast<uintptr_t>(handle) >> 3;
    // Drops the low three address bits and keeps the top bits_ bits of the product; grow keeps
    // bits_ at 1 or more, so the shift stays below 64.
    return &slots_[(key * 0x9e3779b97f4a7c15u) >> (64 - bits_)];
}

void DecodedZoneCache::grow(uint32_t d, uint32_t zones) {
    const uint64_t matrixBytes = uint64_t{d} * d * sizeof(dbm::raw_bound_t);
    const uint64_t largest = std::bit_floor(maxBytes / matrixBytes);
    const uint64_t wanted = std::bit_ceil(uint64_t{zones} | (uint64_t{1} << fewestBits));
    // Two slots at least, for a dimension whose one matrix exceeds maxBytes.
    const uint64_t count = wanted < largest ? wanted : largest < 2 ? 2 : largest;
    slots_.reset(new Slot[count]);
    matrices_.reset(new dbm::raw_bound_t[count * d * d]);
    bits_ = static_cast<uint32_t>(std::countr_zero(count));
    dimension_ = d;
    full_ = count >= largest;
}

}  // namespace storage
