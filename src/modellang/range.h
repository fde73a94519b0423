// Closed interval of 32-bit signed integers, used by value-range analysis.
//
// Empty exactly when upper < lower; the range made without bounds is the empty
// {INT32_MAX, INT32_MIN}, the neutral element of join. size() counts in 64 bits:
// the full 32-bit range has 2^32 values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace KESTO {

struct range_t {
    int32_t lower;
    int32_t upper;

    range_t()
        : lower(std::numeric_limits<int32_t>::max()), upper(std::numeric_limits<int32_t>::min()) {}
    explicit range_t(int32_t value) : lower(value), upper(value) {}
    range_t(int32_t lower, int32_t upper) : lower(lower), upper(upper) {}

    // Bounds compared as they are: two empty ranges with other bounds differ.
    bool operator==(const range_t& other) const = default;

    // Lower-bound order: this lower bound is at most the other's; the upper
    // bounds are ignored.
    bool operator<=(const range_t& other) const { return lower <= other.lower; }

    range_t join(const range_t& other) const {
        return range_t(std::min(lower, other.lower), std::max(upper, other.upper));
    }
    range_t intersect(const range_t& other) const {
        return range_t(std::max(lower, other.lower), std::min(upper, other.upper));
    }
    bool contains(int32_t value) const { return lower <= value && value <= upper; }
    bool isEmpty() const { return upper < lower; }
    int64_t size() const { return isEmpty() ? 0 : int64_t(upper) - int64_t(lower) + 1; }
};

}  // namespace KESTO
