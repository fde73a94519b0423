// WordTable: a fixed table of protocol words (command words, option names)
// in 21 slots, found by a perfect hash. A text of n characters, n within the
// table's length limits, can only be the word in slot n + weight(c), where c
// is the text's character at the table's key index and every character not
// given a weight weighs 21; the slot's word must then equal the text. So a
// lookup costs one weight and one comparison, and never matches an empty
// slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

class WordTable {
public:
    static constexpr std::size_t slotCount = 21;

    struct Weight {
        char c;
        uint8_t weight;
    };
    using Slots = std::array<std::string_view, slotCount>;

    // slots: the word of each slot, empty where there is none.
    WordTable(std::size_t minLength, std::size_t maxLength, std::size_t keyIndex,
              std::initializer_list<Weight> weights, const Slots& slots);

    // The slot of the word equal to text, or -1.
    int32_t find(std::string_view text) const;

private:
    std::size_t minLength;
    std::size_t maxLength;
    std::size_t keyIndex;
    std::array<uint8_t, 256> weights;
    Slots slots;
};
