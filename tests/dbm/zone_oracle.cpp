/*
 * Answers questions about difference-bound matrices by working on decoded bounds rather than the
 * raw encoding. Each raw entry becomes an (infinite, value, strict) triple in 64 bits, and decode
 * and encode convert between the two forms. holds and existsValue test points directly against the
 * entries. Emptiness, closure, closedness and inclusion all go through closeInPlace or the same
 * triangle test: closeInPlace is a Floyd-Warshall pass over the decoded array followed by a check
 * of the diagonal. isSubset reduces inclusion to emptiness of one tightened copy of a for each
 * finite bound of b. ZoneSource draws random constraints from a seeded generator and keeps closing
 * them until a non-empty zone results.
 */
#include "zone_oracle.h"

#include <cassert>
#include <sstream>

namespace dbmtest {

namespace {

// Sizes the stack array in reaches; a larger dimension trips its assert.
constexpr uint32_t kMaxReachDimension = 8;

// A decoded entry reads x_i - x_j < value when strict, or <= value otherwise. When infinite is
// set, value and strict carry nothing, and value is 0.
struct Bound {
    bool infinite;
    int64_t value;
    bool strict;
};

// The low bit of a raw bound is 1 for non-strict and 0 for strict, and the rest is twice the
// value. Raw 7 gives (7-1)/2 = 3, non-strict; raw -4 gives -2, strict; raw -3 gives (-3-1)/2 = -2,
// non-strict. Subtracting the bit first keeps the division exact for negative values.
Bound decode(raw_bound_t b) {
    if (b == dbm::rawInfinity) return {true, 0, false};
    bool strict = (b & 1) == 0;
    return {false, (int64_t{b} - (strict ? 0 : 1)) / 2, strict};
}

// Inverse of decode: (3, non-strict) gives 2*3+1 = 7, and (-2, strict) gives -4.
raw_bound_t encode(Bound b) {
    if (b.infinite) return dbm::rawInfinity;
    return static_cast<raw_bound_t>(2 * b.value + (b.strict ? 0 : 1));
}

// Composes two bounds along a path. The sum is strict if either part is, and infinite if either
// part is.
Bound plus(Bound a, Bound b) {
    if (a.infinite || b.infinite) return {true, 0, false};
    return {false, a.value + b.value, a.strict || b.strict};
}

// A strict order: a smaller value wins, and at equal values strict beats non-strict. Infinity is
// never tighter, and any finite bound is tighter than infinity.
bool tighter(Bound a, Bound b) {
    if (a.infinite) return false;
    if (b.infinite) return true;
    return a.value < b.value || (a.value == b.value && a.strict && !b.strict);
}

// The bound is in clock units while difference is in units of 1/scale, so the bound is scaled
// first. With scale 2, the bound < 3 accepts a difference of 5 (2.5) but not 6 (3).
bool satisfied(Bound b, int64_t difference, int64_t scale) {
    if (b.infinite) return true;
    return b.strict ? difference < b.value * scale : difference <= b.value * scale;
}

// Floyd-Warshall; false when a cycle is negative (the set is empty).
bool closeInPlace(Bound* b, uint32_t n) {
    // k must be the outer loop. After round k, each entry holds the tightest path whose
    // intermediate clocks are all among 0..k.
    for (uint32_t k = 0; k < n; ++k) {
        for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                Bound via = plus(b[i * n + k], b[k * n + j]);
                if (tighter(via, b[i * n + j])) b[i * n + j] = via;
            }
        }
    }
    // A diagonal entry tighter than <= 0, such as < 0 or <= -1, means a cycle whose sum no point
    // can meet.
    for (uint32_t i = 0; i < n; ++i) {
        if (tighter(b[i * n + i], Bound{false, 0, false})) return false;
    }
    return true;
}

std::vector<Bound> decodeAll(const Matrix& m) {
    std::vector<Bound> r;
    for (raw_bound_t b : m.d) r.push_back(decode(b));
    return r;
}

}  // namespace

// Row 0 gets <= 0, so 0 - x_j <= 0 keeps every clock non-negative. The diagonal also gets <= 0,
// and every other entry starts unbounded.
Matrix::Matrix(uint32_t dimension) : n(dimension), d(dimension * dimension, dbm::rawInfinity) {
    for (uint32_t j = 0; j < n; ++j) (*this)(0, j) = dbm::rawLeZero;
    for (uint32_t i = 0; i < n; ++i) (*this)(i, i) = dbm::rawLeZero;
}

// Compares the raw encodings directly. With the 2v and 2v+1 encoding, strict sits below non-strict
// at equal values, matching tighter for finite bounds.
void Matrix::lower(uint32_t i, uint32_t j, raw_bound_t b) {
    if (b < (*this)(i, j)) (*this)(i, j) = b;
}

// Prints one row per line, each entry as its operator and value, such as " <= 3" or "  <-1", and
// "inf" when unbounded. The leading newline lets callers append the result after a label.
std::string describe(const Matrix& m) {
    std::ostringstream out;
    for (uint32_t i = 0; i < m.n; ++i) {
        out << "\n  ";
        for (uint32_t j = 0; j < m.n; ++j) {
            Bound b = decode(m(i, j));
            if (b.infinite) {
                out << "   inf";
            } else {
                out << (b.strict ? "  <" : " <=") << (b.value >= 0 ? " " : "") << b.value;
            }
        }
    }
    return out.str();
}

bool holds(const Matrix& m, const Point& q, int64_t scale) {
    return holds(m.data(), m.n, q, scale);
}

// Walks d row by row in step with (i, j), checking q_i - q_j against each finite entry. The first
// violated entry answers false.
bool holds(const raw_bound_t* d, uint32_t n, const Point& q, int64_t scale) {
    // Runs for every point of every box: plain pointers keep unoptimised
    // builds fast.
    const int64_t* p = q.data();
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j, ++d) {
            if (*d != dbm::rawInfinity && !satisfied(decode(*d), p[i] - p[j], scale)) return false;
        }
    }
    return true;
}

// Entries of row x give upper bounds t < q_j + c, and entries of column x give lower bounds t >
// q_i - c, all in units of 1/scale. Every other finite entry must already hold for q. lo and hi
// seed the bounds as non-strict.
bool existsValue(const Matrix& m, const Point& q, int64_t scale, uint32_t x,
                 std::optional<int64_t> lo, std::optional<int64_t> hi) {
    // Eliminate clock x: what bounds it from below and above must leave room.
    bool hasLow = lo.has_value(), hasHigh = hi.has_value();
    int64_t low = lo.value_or(0), high = hi.value_or(0);
    bool lowStrict = false, highStrict = false;
    // Keeps the greatest lower bound. At an equal value the strict one replaces the non-strict
    // one, since it excludes more.
    auto raiseLow = [&](int64_t v, bool strict) {
        if (!hasLow || v > low || (v == low && strict)) {
            low = v;
            lowStrict = strict;
            hasLow = true;
        }
    };
    // Keeps the least upper bound, with a strict bound replacing a non-strict one at an equal
    // value.
    auto cutHigh = [&](int64_t v, bool strict) {
        if (!hasHigh || v < high || (v == high && strict)) {
            high = v;
            highStrict = strict;
            hasHigh = true;
        }
    };
    for (uint32_t i = 0; i < m.n; ++i) {
        for (uint32_t j = 0; j < m.n; ++j) {
            Bound b = decode(m(i, j));
            // The diagonal compares q_x with itself, and unbounded entries constrain nothing.
            if (i == j || b.infinite) continue;
            if (i == x) {
                cutHigh(q[j] + b.value * scale, b.strict);  // t - q_j < c
            } else if (j == x) {
                raiseLow(q[i] - b.value * scale, b.strict);  // q_i - t < c
            } else if (!satisfied(b, q[i] - q[j], scale)) {
                return false;
            }
        }
    }
    // With either side open, some t always lies beyond the bound that exists.
    if (!hasLow || !hasHigh) return true;
    // Low 2 non-strict with high 2 strict leaves no t. Both non-strict leave t = 2.
    return low < high || (low == high && !lowStrict && !highStrict);
}

// Scales every bound into the units of q. For each clock, it then replaces column 0 (below: x_i -
// x_0 <= q_i) or row 0 (above: x_0 - x_i <= -q_i) with the box when the box is tighter. Last, it
// asks whether the result keeps a point.
bool reaches(const Matrix& m, const Point& q, int64_t scale, bool below) {
    // The same set in units of 1/scale, cut by the box on q's side, must keep
    // a point.
    const uint32_t n = m.n;
    assert(n <= kMaxReachDimension);
    Bound b[kMaxReachDimension * kMaxReachDimension];
    for (uint32_t k = 0; k < n * n; ++k) {
        b[k] = decode(m.d[k]);
        // Infinite entries carry value 0, so scaling leaves them as they are.
        b[k].value *= scale;
    }
    // Starts at 1 because clock 0 is the reference and gets no box.
    for (uint32_t i = 1; i < n; ++i) {
        Bound& cut = below ? b[i * n] : b[i];
        Bound box{false, below ? q[i] : -q[i], false};
        if (tighter(box, cut)) cut = box;
    }
    return closeInPlace(b, n);
}

// Returns nullopt on a negative cycle. Otherwise it builds a matrix of the same dimension and
// overwrites every entry with the closed bound.
std::optional<Matrix> referenceClosure(const Matrix& m) {
    std::vector<Bound> b = decodeAll(m);
    if (!closeInPlace(b.data(), m.n)) return std::nullopt;
    Matrix r(m.n);
    for (uint32_t k = 0; k < m.n * m.n; ++k) r.d[k] = encode(b[k]);
    return r;
}

bool isEmptySet(const Matrix& m) {
    return !referenceClosure(m).has_value();
}

// Returns false for an empty set as well as for a set whose closed entries all fit. The raw form
// 2v or 2v+1 is computed in 64 bits before the range check.
bool closureLeavesTheRange(const Matrix& m) {
    std::vector<Bound> b = decodeAll(m);
    if (!closeInPlace(b.data(), m.n)) return false;
    for (const Bound& c : b) {
        if (!c.infinite && !dbm::isRawBoundInRange(2 * c.value + (c.strict ? 0 : 1))) return true;
    }
    return false;
}

// Checks every triangle i-k-j once without updating anything. A matrix passes only if no single
// detour through a third clock is tighter.
bool isClosed(const Matrix& m) {
    const uint32_t n = m.n;
    std::vector<Bound> b = decodeAll(m);
    for (uint32_t k = 0; k < n; ++k) {
        for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                if (tighter(plus(b[i * n + k], b[k * n + j]), b[i * n + j])) return false;
            }
        }
    }
    return true;
}

// Applies each constraint with lower, so repeated constraints on one entry keep the tightest, and
// then closes the matrix. The assert requires the set to be non-empty.
Matrix zoneOf(uint32_t n, std::initializer_list<dbm::clock_constraint_t> constraints) {
    Matrix m(n);
    for (const auto& c : constraints) m.lower(c.i, c.j, c.bound);
    std::optional<Matrix> closed = referenceClosure(m);
    assert(closed);
    return *closed;
}

bool isSubset(const Matrix& a, const Matrix& b) {
    // a lies in b when a meets the complement of no bound of b.
    for (uint32_t i = 0; i < a.n; ++i) {
        for (uint32_t j = 0; j < a.n; ++j) {
            // For a finite bound x_i - x_j <= c of b, the complement is x_j - x_i < -c; for x_i -
            // x_j < c it is x_j - x_i <= -c. a must become empty once that complement is added.
            Bound c = decode(b(i, j));
            if (c.infinite) continue;
            Matrix outside = a;
            outside.lower(j, i, encode({false, -c.value, !c.strict}));
            if (!isEmptySet(outside)) return false;
        }
    }
    return true;
}

// Setting the low bit turns 2v (strict) into 2v+1 (non-strict) with the same value, and leaves
// non-strict bounds unchanged.
Matrix weakened(const Matrix& m) {
    Matrix r = m;
    for (raw_bound_t& b : r.d) {
        if (b != dbm::rawInfinity) b |= 1;
    }
    return r;
}

// Draws i and j from 0..n-1, the reference clock included, and redraws j until it differs from i.
// n must therefore be at least 2, or the redraw never ends.
dbm::clock_constraint_t ZoneSource::constraint(uint32_t n) {
    uint32_t i = clock(n, 0);
    uint32_t j = clock(n, 0);
    while (j == i) j = clock(n, 0);
    return {i, j, bound()};
}

// Draws a count from 0 to 2n and lowers that many random entries. The result is neither closed nor
// necessarily non-empty.
Matrix ZoneSource::constraints(uint32_t n) {
    Matrix m(n);
    for (int32_t k = uniform(0, 2 * static_cast<int32_t>(n)); k > 0; --k) {
        dbm::clock_constraint_t c = constraint(n);
        m.lower(c.i, c.j, c.bound);
    }
    return m;
}

// Each rejected draw advances the generator, so the zone returned depends on how many draws were
// rejected before it.
Matrix ZoneSource::zone(uint32_t n) {
    while (true) {
        std::optional<Matrix> z = referenceClosure(constraints(n));
        if (z) return *z;
    }
}

}  // namespace dbmtest
