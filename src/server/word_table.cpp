/*
 * Looks up protocol words with the table's perfect hash: the length plus the key character's
 * weight picks the only candidate slot.
 */
#include "server/word_table.h"

WordTable::WordTable(std::size_t minLength, std::size_t maxLength, std::size_t keyIndex,
                     std::initializer_list<Weight> weightList, const Slots& slots)
    : minLength(minLength), maxLength(maxLength), keyIndex(keyIndex), slots(slots) {
    // Characters without a weight get slotCount, so the length plus that weight lies past the last
    // slot and find answers -1.
    weights.fill(slotCount);
    for (const Weight& w : weightList) weights[static_cast<unsigned char>(w.c)] = w.weight;
}

int32_t WordTable::find(std::string_view text) const {
    const std::size_t n = text.size();
    if (n < minLength || n > maxLength) return -1;
    const std::size_t slot = n + weights[static_cast<unsigned char>(text[keyIndex])];
    if (slot >= slotCount || slots[slot] != text) return -1;
    return static_cast<int32_t>(slot);
}
