// Times the zone library's hot loops: closure of random matrices, constraining
// shared and private zones, and federation subtraction. Fixed seeds; prints
// nanoseconds per operation for each case.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/matrix_closure.h"

namespace {

using dbm::raw_bound_t;
using Matrix = std::vector<raw_bound_t>;

// Defeats dead-code elimination of the results.
volatile uint64_t sink = 0;

// Entry 0 is the reference clock and stays 0; every other clock gets a value in 0..1000.
std::vector<int32_t> randomPoint(std::mt19937& rng, uint32_t n) {
    std::uniform_int_distribution<int32_t> value(0, 1000);
    std::vector<int32_t> point(n, 0);
    for (uint32_t i = 1; i < n; ++i) point[i] = value(rng);
    return point;
}

// Random constraints that all hold at the point, so that the zone is non-empty
// and the closure does its whole work; about a third of the differences are
// left unbounded.
Matrix randomConstraints(std::mt19937& rng, const std::vector<int32_t>& point) {
    // Entry (i, j) bounds point[i] - point[j]. With slack s in 0..200 the bound always holds at
    // the point: for point[1] = 300, point[2] = 100 and s = 20, d[1][2] becomes <= 220, and the
    // difference 200 meets it.
    const auto n = static_cast<uint32_t>(point.size());
    std::uniform_int_distribution<int32_t> slack(0, 200), coin(0, 2);
    Matrix d(size_t{n} * n, dbm::rawInfinity);
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            raw_bound_t& b = d[size_t{i} * n + j];
            if (i == j) {
                b = dbm::rawLeZero;
            } else if (j == 0 || coin(rng) != 0) {
                const int32_t s = slack(rng);
                b = dbm::lessEqual(point[i] - point[j] + s);
                // A strict bound is taken only when s > 0, because < (point[i] - point[j]) would
                // shut out the point itself.
                if (s > 0 && coin(rng) == 0) b = dbm::lessThan(point[i] - point[j] + s);
            }
            // Row 0 bounds -x_j and is capped at <= 0. The point still satisfies it, since each
            // point value is at least 0.
            if (i == 0) b = std::min(b, dbm::rawLeZero);
        }
    }
    return d;
}

// The point satisfies every constraint, so the closed zone is non-empty; tightenAll's return value
// is not used here.
Matrix closedZone(std::mt19937& rng, const std::vector<int32_t>& point) {
    const auto n = static_cast<uint32_t>(point.size());
    Matrix d = randomConstraints(rng, point);
    dbm::matrix::tightenAll(d.data(), n);
    return d;
}

// A constraint that cuts the closed zone d but leaves it non-empty.
dbm::clock_constraint_t cuttingConstraint(std::mt19937& rng, const Matrix& d, uint32_t n) {
    // Retries until i != j, the upper bound is finite and the gap between the bounds is at least
    // 2. The midpoint then cuts strictly inside: with high 10 and low 4 the constraint is <= 7.
    std::uniform_int_distribution<uint32_t> clock(0, n - 1);
    while (true) {
        const uint32_t i = clock(rng), j = clock(rng);
        const raw_bound_t upper = d[size_t{i} * n + j], lower = d[size_t{j} * n + i];
        if (i == j || upper == dbm::rawInfinity) continue;
        const int32_t high = dbm::boundValue(upper), low = -dbm::boundValue(lower);
        if (high - low < 2) continue;
        return {i, j, dbm::lessEqual(low + (high - low) / 2)};
    }
}

template <typename Op>
void report(const char* name, uint32_t iterations, Op op) {
    // One tenth of the iterations run first as an untimed warm-up; op gets the index k so that it
    // can cycle through its inputs.
    for (uint32_t k = 0; k < iterations / 10; ++k) op(k);
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t k = 0; k < iterations; ++k) op(k);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count() / iterations;
    std::printf("%-32s %10.1f ns/op\n", name, ns);
}

// Each op copies one of 64 unclosed inputs into work before closing it, so tightenAll never gets a
// matrix it has already closed; the copy is part of the timed work.
void closure(const char* name, uint32_t n, uint32_t iterations) {
    std::mt19937 rng(n);
    std::vector<Matrix> inputs;
    for (int k = 0; k < 64; ++k) inputs.push_back(randomConstraints(rng, randomPoint(rng, n)));
    Matrix work(size_t{n} * n);
    report(name, iterations, [&](uint32_t k) {
        const Matrix& in = inputs[k % inputs.size()];
        std::copy(in.begin(), in.end(), work.begin());
        sink = sink + dbm::matrix::tightenAll(work.data(), n) + static_cast<uint32_t>(work[1]);
    });
}

// The two cases differ only in how work takes the zone before constrain: assignment from the
// dbm_t, or a copy of its matrix.
void constrain(const char* name, uint32_t n, bool shared, uint32_t iterations) {
    std::mt19937 rng(100 + n);
    std::vector<dbm::dbm_t> zones;
    std::vector<dbm::clock_constraint_t> cuts;
    for (int k = 0; k < 64; ++k) {
        const Matrix d = closedZone(rng, randomPoint(rng, n));
        dbm::dbm_t zone(n);
        zone.assignMatrix(d.data(), n);
        zones.push_back(zone);
        cuts.push_back(cuttingConstraint(rng, d, n));
    }
    dbm::dbm_t work(n);
    report(name, iterations, [&](uint32_t k) {
        const dbm::dbm_t& zone = zones[k % zones.size()];
        const dbm::clock_constraint_t& c = cuts[k % cuts.size()];
        if (shared) {
            work = zone;
        } else {
            // A zone held alone is constrained in place.
            work.assignMatrix(zone.matrix(), n);
        }
        sink = sink + work.constrain(c.i, c.j, c.bound);
    });
}

// A federation of `zones` zones that all hold the point, each a random closed
// zone cut by a few constraints.
dbm::fed_t randomFederation(std::mt19937& rng, const std::vector<int32_t>& point, uint32_t zones) {
    // Every zone is built around the same point, so the zones overlap and the point lies in all of
    // them.
    const auto n = static_cast<uint32_t>(point.size());
    dbm::fed_t f(n);
    for (uint32_t k = 0; k < zones; ++k) {
        Matrix d = closedZone(rng, point);
        dbm::dbm_t zone(n);
        zone.assignMatrix(d.data(), n);
        for (int c = 0; c < 2; ++c) {
            const dbm::clock_constraint_t cut = cuttingConstraint(rng, d, n);
            zone.constrain(cut.i, cut.j, cut.bound);
            // The constrained zone is copied back into d, so the second cut is chosen from the
            // already cut zone.
            zone.copyTo(d.data());
        }
        f.addZone(zone);
    }
    return f;
}

// Both federations of a pair hold the same point, so they overlap and the subtraction does real
// work. Each op subtracts from a fresh copy of a, so the stored pair never changes.
void subtract(const char* name, uint32_t n, uint32_t iterations) {
    std::mt19937 rng(200 + n);
    std::vector<std::pair<dbm::fed_t, dbm::fed_t>> pairs;
    for (int k = 0; k < 16; ++k) {
        const std::vector<int32_t> point = randomPoint(rng, n);
        pairs.emplace_back(randomFederation(rng, point, 3), randomFederation(rng, point, 3));
    }
    report(name, iterations, [&](uint32_t k) {
        const auto& [a, b] = pairs[k % pairs.size()];
        dbm::fed_t difference = a;
        difference.subtract(b);
        sink = sink + difference.size();
    });
}

}  // namespace

// The iteration counts are smaller for the larger sizes, whose operations cost more each.
int main() {
    closure("closure, 10 clocks", 10, 200000);
    closure("closure, 30 clocks", 30, 10000);
    constrain("constrain shared, 10 clocks", 10, true, 1000000);
    constrain("constrain private, 10 clocks", 10, false, 1000000);
    constrain("constrain shared, 30 clocks", 30, true, 200000);
    constrain("constrain private, 30 clocks", 30, false, 200000);
    subtract("subtract federations, 5 clocks", 5, 40000);
    subtract("subtract federations, 10 clocks", 10, 400);
    return 0;
}
