#pragma once
// Random samples for the property tests of matrices and zones: a closed zone
// with a second zone that is often related to it (equal, inside, a superset),
// unclosed constraints, a few constraints, a renaming of the clocks and clock
// and value arguments, over small constants from a fixed seed. Points of the
// box 0..kBox (in units of 1/kScale) cover every region of such zones.

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <vector>

#include "zone_oracle.h"

namespace dbmtest {

inline constexpr int64_t kScale = 2;     // half-integer points
inline constexpr int32_t kConstant = 3;  // constants of the random zones
inline constexpr int64_t kBox = 2 * (kConstant + 1);

struct Sample {
    Matrix zone;                                       // closed, non-empty
    Matrix other;                                      // closed, non-empty, often related to zone
    Matrix raw;                                        // random constraints, not closed
    std::vector<dbm::clock_constraint_t> constraints;  // zero to three
    std::vector<uint32_t> renaming;                    // a permutation of the clocks, 0 fixed
    uint32_t x, y;                                     // clocks >= 1, may be equal
    int32_t v;                                         // 0 to 2
};

Sample makeSample(ZoneSource& source, uint32_t n);

// How many zones per dimension: the box holds 9^(n-1) points.
inline constexpr uint32_t kSamples[] = {0, 0, 60, 80, 40, 8};

// A point of the box in clock units, as the real-valued membership tests
// take it; built for every point, so it stays off the heap.
using RealPoint = std::array<double, std::size(kSamples)>;
inline RealPoint realPoint(const Point& q) {
    RealPoint r{};
    for (size_t k = 0; k < q.size(); ++k) r.at(k) = static_cast<double>(q[k]) / kScale;
    return r;
}

// Calls f with the samples of dimensions 2 to 5, each traced, and stops at the
// first fatal failure.
template <typename F>
void forEachSample(uint32_t seed, F f) {
    ZoneSource source(seed, kConstant);
    for (uint32_t n = 2; n <= 5; ++n) {
        for (uint32_t k = 0; k < kSamples[n]; ++k) {
            Sample s = makeSample(source, n);
            SCOPED_TRACE(testing::Message() << "dimension " << n << ", sample " << k << ", x="
                                            << s.x << " y=" << s.y << " v=" << s.v << "; zone"
                                            << describe(s.zone) << "\nother" << describe(s.other));
            f(s);
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace dbmtest
