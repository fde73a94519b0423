/*
 * Holds the bit table as 32-bit words and maps a state to the top bits of its hash.
 */
#include "verifier/search/bit_state_table.h"

#include <algorithm>
#include <cassert>

#include "base/bit_table.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

void BitStateTable::setProperty(const char* key, void* value) {
    if (key != pipeline::keys::passedSize) return;
    const int32_t requested = *static_cast<const int32_t*>(value);
    // An equal request keeps the table and its bits. Any other request drops the table, so
    // allocate must run again before the bits are used.
    if (requested == bits) return;
    words.reset();
    bits = std::clamp(requested, fewestBits, mostBits);
}

void BitStateTable::allocate() {
    if (!words) words = std::make_unique<uint32_t[]>(wordCount());
}

void BitStateTable::clear() {
    if (words) std::fill_n(words.get(), wordCount(), 0u);
}

uint32_t BitStateTable::indexOf(const SymbolicState* state) const {
    const uint32_t hash = state->zone.hash(state->hashDiscrete());
    // The shift by 32 - bits keeps the top bits bits of the hash. With bits 27 the shift is 5;
    // with bits 32 the whole hash is the index.
    return static_cast<uint32_t>(uint64_t{hash} >> (32 - bits));
}

bool BitStateTable::test(uint32_t index) const {
    assert(words);
    return base::testBit(words.get(), index);
}

bool BitStateTable::set(uint32_t index) {
    assert(words);
    // The bit is read before it is written, so the answer tells whether the index was new.
    const bool wasClear = !base::testBit(words.get(), index);
    base::setBit(words.get(), index);
    return wasClear;
}
