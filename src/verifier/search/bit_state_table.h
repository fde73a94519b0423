// BitStateTable: the table of the bit-state representation: 2^bits bits
// (bit i is bit i mod 32 of word i / 32), one per bit index, where the index
// of a state is the top bits bits of its hash: the federation's hash seeded
// with the hash of the discrete part (SymbolicState::hashDiscrete). Two
// states with one index count as one.
//
// bits starts at 27 (16 MiB). "verifier:PASSEDSIZE" asks for another count:
// a different one drops the table, 4 or less (negative counts included)
// gives 5 and more than 32 gives 32. allocate makes a zeroed table unless
// there is one; the bits are read and set only while there is one. Sizes
// and indices are 64-bit.
#pragma once

#include <cstdint>
#include <memory>

class SymbolicState;

class BitStateTable {
public:
    static constexpr int32_t fewestBits = 5;
    static constexpr int32_t mostBits = 32;

    // Handles "verifier:PASSEDSIZE"; ignores every other key.
    void setProperty(const char* key, void* value);
    void allocate();
    // Zeroes the bits of an allocated table.
    void clear();

    uint32_t indexOf(const SymbolicState* state) const;
    bool test(uint32_t index) const;
    // Sets the bit; answers whether it was clear.
    bool set(uint32_t index);

    int32_t getBits() const { return bits; }
    bool isAllocated() const { return words != nullptr; }

private:
    uint64_t wordCount() const { return (uint64_t{1} << bits) / 32; }

    int32_t bits = 27;
    std::unique_ptr<uint32_t[]> words;
};
