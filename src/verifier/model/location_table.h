// LocationTable: every location of a system, by value, at the position equal
// to its global id. The capacity is fixed when the table is made (at most
// 65535, so that an id fits in 16 bits) and the table never reallocates:
// Location pointers stay valid for the table's life. add answers null when
// the table is full.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "verifier/model/location.h"

class LocationTable {
public:
    static constexpr uint32_t maxLocations = 65535;
    static constexpr const char* tooManyLocations =
        "Cannot handle systems with more than 65535 locations";

    // Throws RuntimeError "Cannot handle systems with more than 65535
    // locations" for a larger capacity.
    explicit LocationTable(uint32_t capacity);
    LocationTable(const LocationTable&) = delete;
    LocationTable& operator=(const LocationTable&) = delete;

    Location* add(int32_t processIndex, int32_t localIndex, const std::string& name, bool committed,
                  bool urgent);
    // The id must be below size() (asserted in debug builds).
    Location* at(int32_t id) {
        assert(id >= 0 && static_cast<uint32_t>(id) < size());
        return &locations[id];
    }
    const Location* at(int32_t id) const {
        assert(id >= 0 && static_cast<uint32_t>(id) < size());
        return &locations[id];
    }
    // The location with id k is data()[k]; the address never changes.
    Location* data() { return locations.data(); }
    uint32_t size() const { return static_cast<uint32_t>(locations.size()); }
    uint32_t capacity() const { return capacity_; }
    // Deletes every location; pointers to them dangle from then on.
    void clear() { locations.clear(); }

private:
    const uint32_t capacity_;
    std::vector<Location> locations;
};
