#pragma once
// Random closed, non-empty zones and random value vectors from a fixed seed,
// for the storage tests and the storage timing driver.

#include <cstdint>
#include <random>
#include <vector>

#include "dbm/bound.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_update.h"

namespace storagetest {

using Matrix = std::vector<dbm::raw_bound_t>;

class RandomZones {
public:
    explicit RandomZones(uint32_t seed) : rng_(seed) {}

    int32_t uniform(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(rng_);
    }

    // Up to 2d random bounds with constants in -c..c, closed; time passes
    // in about a quarter of them.
    Matrix zone(uint32_t d, int32_t c) {
        Matrix m(size_t{d} * d);
        dbm::matrix::setUnconstrained(m.data(), d);
        Matrix tightened;
        for (int32_t k = uniform(0, static_cast<int32_t>(2 * d)); k > 0; --k) {
            const auto i = static_cast<uint32_t>(uniform(0, static_cast<int32_t>(d) - 1));
            const auto j = static_cast<uint32_t>(uniform(0, static_cast<int32_t>(d) - 1));
            if (i == j) continue;
            const int32_t v = uniform(-c, c);
            tightened = m;
            if (dbm::matrix::restrictBound(tightened.data(), d, i, j,
                                           uniform(0, 1) ? dbm::lessEqual(v) : dbm::lessThan(v))) {
                m.swap(tightened);
            }
        }
        if (uniform(0, 3) == 0) dbm::matrix::letTimePass(m.data(), d);
        return m;
    }

    // n values in low..high.
    std::vector<int32_t> values(uint32_t n, int32_t low, int32_t high) {
        std::vector<int32_t> v(n);
        for (int32_t& x : v) x = uniform(low, high);
        return v;
    }

private:
    std::mt19937 rng_;
};

}  // namespace storagetest
