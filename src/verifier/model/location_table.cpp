/*
 * Reserves all storage up front and appends locations in order of arrival, so each id is the
 * table's size before the add; for example, the third location gets id 2.
 */
#include "verifier/model/location_table.h"

#include "verifier/model/exceptions.h"

LocationTable::LocationTable(uint32_t capacity) : capacity_(capacity) {
    if (capacity > maxLocations) {
        throw RuntimeError(tooManyLocations);
    }
    locations.reserve(capacity);
}

Location* LocationTable::add(int32_t processIndex, int32_t localIndex, const std::string& name,
                             bool committed, bool urgent) {
    // When the table is full it answers null instead of growing, which keeps every stored address
    // fixed.
    if (locations.size() >= capacity_) return nullptr;
    // Within the reserved capacity, so no stored location moves.
    return &locations.emplace_back(static_cast<int32_t>(locations.size()), processIndex, localIndex,
                                   name, committed, urgent);
}
