#pragma once
// An independent reference for the matrix tests. It reads a matrix as the set
// of points that satisfy every entry, with bounds decoded into (value,
// strictness) pairs in 64 bits, and answers membership, emptiness (closure by
// plain Floyd-Warshall), inclusion and the existence of a value for one clock.
// Points hold clock values in units of 1/scale; entry 0 is the reference clock.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dbm/bound.h"

namespace dbmtest {

using dbm::raw_bound_t;

struct Matrix {
    uint32_t n;
    std::vector<raw_bound_t> d;

    // The zone without constraints.
    explicit Matrix(uint32_t dimension);
    raw_bound_t& operator()(uint32_t i, uint32_t j) { return d[i * n + j]; }
    raw_bound_t operator()(uint32_t i, uint32_t j) const { return d[i * n + j]; }
    raw_bound_t* data() { return d.data(); }
    const raw_bound_t* data() const { return d.data(); }
    bool operator==(const Matrix&) const = default;
    // Lowers entry (i, j) to b when b is tighter, without closing.
    void lower(uint32_t i, uint32_t j, raw_bound_t b);
};

std::string describe(const Matrix& m);

// The closed zone of the constraints {i, j, bound}, which must leave a point.
Matrix zoneOf(uint32_t n, std::initializer_list<dbm::clock_constraint_t> constraints);

using Point = std::vector<int64_t>;

bool holds(const Matrix& m, const Point& q, int64_t scale);
// The same for the n*n bounds of a matrix held elsewhere.
bool holds(const raw_bound_t* d, uint32_t n, const Point& q, int64_t scale);
// Whether clock x can take a value t, within [lo, hi] where given (non-strict),
// so that q with q[x] = t lies in m. For x = 0 this moves the reference clock:
// t > 0 delays q backwards by t, t < 0 delays it forwards.
bool existsValue(const Matrix& m, const Point& q, int64_t scale, uint32_t x,
                 std::optional<int64_t> lo = std::nullopt,
                 std::optional<int64_t> hi = std::nullopt);

// Whether m holds a point at or below q in every clock (below), or at or above;
// for dimensions up to 8.
bool reaches(const Matrix& m, const Point& q, int64_t scale, bool below);

// The closed matrix of the same set, or nothing when the set is empty.
std::optional<Matrix> referenceClosure(const Matrix& m);
bool isEmptySet(const Matrix& m);
// Whether the set is not empty and its closed matrix needs a bound outside
// the zone library's range.
bool closureLeavesTheRange(const Matrix& m);
// No entry can be lowered through a third clock.
bool isClosed(const Matrix& m);
// Set inclusion of a in b, exact.
bool isSubset(const Matrix& a, const Matrix& b);
// Every strict finite bound made non-strict.
Matrix weakened(const Matrix& m);

// Calls f for every point with clocks 1..n-1 at 0, 1, ..., limit (units).
template <typename F>
void forEachPoint(uint32_t n, int64_t limit, F f) {
    Point q(n, 0);
    while (true) {
        f(q);
        uint32_t k = 1;
        while (k < n && q[k] == limit) q[k++] = 0;
        if (k >= n) return;
        ++q[k];
    }
}

// Random zones over constants -c..c from a fixed seed.
class ZoneSource {
public:
    ZoneSource(uint32_t seed, int32_t constant) : rng_(seed), c_(constant) {}

    int32_t uniform(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(rng_);
    }
    uint32_t clock(uint32_t n, uint32_t first = 1) {
        return static_cast<uint32_t>(uniform(static_cast<int32_t>(first), n - 1));
    }
    raw_bound_t bound() {
        int32_t v = uniform(-c_, c_);
        return uniform(0, 1) ? dbm::lessEqual(v) : dbm::lessThan(v);
    }
    dbm::clock_constraint_t constraint(uint32_t n);
    // Up to 2n random constraints, not closed, possibly empty.
    Matrix constraints(uint32_t n);
    // A closed, non-empty zone.
    Matrix zone(uint32_t n);

private:
    std::mt19937 rng_;
    int32_t c_;
};

}  // namespace dbmtest
