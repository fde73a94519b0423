/*
 * Closes difference-bound matrices by shortest paths and tightens them with new bounds; an empty
 * zone is marked by writing rawEmptyMark into its first entry and answering false. The fast path
 * works on raw bounds in place: tightenAll runs closeThrough for every clock, one lowered bound
 * goes through tightenAfterBound, and several go through tightenThroughMarked, which closes only
 * through the clocks they touched. Whenever a sum leaves the raw range, the matrix is closed again
 * by closeExactly in 64-bit arithmetic, which throws BoundOutOfRange when a closed entry still
 * does not fit. Lowering is kept apart from closing: lowerEntry writes one bound and checks it
 * against its mirror entry, and Changes gathers several such writes so that one closing pass
 * follows them all.
 */
#include "dbm/matrix_closure.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "base/bit_table.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/clock_set.h"
#include "dbm/detail/matrix_rows.h"
#include "base/scratch_array.h"

namespace dbm::matrix {

namespace {

// Relaxes every row but k through k; stops at the first row whose diagonal
// entry falls below <=0 and answers false there. Sets outside when a sum
// left the range (dbm/detail/matrix_rows.h).
bool closeThrough(raw_bound_t* d, uint32_t n, uint32_t k, bool& outside) {
    // Row k is only read here and never relaxed: with [k][k] at <=0, relaxing it through k would
    // change nothing.
    const MiddleRow rowK = middleRow(row(d, n, k), n);
    for (uint32_t i = 0; i < n; ++i) {
        if (i == k) continue;
        raw_bound_t* rowI = row(d, n, i);
        // An infinite [i][k] gives no path through k, so the row is skipped. outside only
        // accumulates, so one out-of-range sum in any row sends the caller to the exact closure.
        if (rowI[k] != rawInfinity) outside |= relaxRow(rowI, rowI[k], rowK, n);
        // A diagonal below <=0 is a negative cycle through i, so the zone is empty and the
        // remaining rows are left as they are.
        if (rowI[i] < rawLeZero) return false;
    }
    return true;
}

// 64-bit entries of the exact closure; wideInfinity is no bound. Until a
// diagonal entry falls below <=0, every entry is the weight of a simple path,
// so sums of two stay far inside 64 bits in any dimension.
constexpr int64_t wideInfinity = std::numeric_limits<int64_t>::max();

bool closeWide(int64_t* w, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) {
        const int64_t* rowK = w + size_t{k} * n;
        for (uint32_t i = 0; i < n; ++i) {
            int64_t* rowI = w + size_t{i} * n;
            const int64_t toK = rowI[k];
            if (i == k || toK == wideInfinity) continue;
            for (uint32_t j = 0; j < n; ++j) {
                if (rowK[j] == wideInfinity) continue;
                // The low bit of the sum is set only when both addends have it set: raw 3 + 5
                // gives 7, 3 + 4 gives 6, and 2 + 4 gives 6.
                const int64_t sum = toK + rowK[j] - ((toK | rowK[j]) & 1);
                if (sum < rowI[j]) rowI[j] = sum;
            }
            if (rowI[i] < rawLeZero) return false;
        }
    }
    // A row that reaches no other clock is never relaxed, so its diagonal is checked only here;
    // with n == 1 no row is relaxed at all.
    for (uint32_t i = 0; i < n; ++i) {
        if (w[size_t{i} * n + i] < rawLeZero) return false;
    }
    return true;
}

// Answers false so that callers can end with return failEmpty(d) or chain it after ||.
bool failEmpty(raw_bound_t* d) {
    d[0] = rawEmptyMark;
    return false;
}

// no: the bound was not tighter and nothing changed; yes: the entry was lowered; contradiction: it
// was lowered and clashes with the mirror entry [j][i], so the zone is empty.
enum class Lowered { no, yes, contradiction };

// Writes b into [i][j] when it is tighter, without closing.
Lowered lowerEntry(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b) {
    raw_bound_t& entry = row(d, n, i)[j];
    if (b >= entry) return Lowered::no;
    entry = b;
    // In a closed matrix, the only cycle the new edge can push below <=0 is b followed by the
    // shortest path [j][i], so this check is complete for one bound. When several bounds are
    // lowered without closing, longer cycles are left to the closing pass.
    return contradicts(b, row(d, n, j)[i]) ? Lowered::contradiction : Lowered::yes;
}

// Collects the bounds that several constraints lowered and closes once at the
// end: after one change in O(n^2), after more through the touched clocks.
class Changes {
public:
    // Only the words that n clocks need are cleared; clocks_ is sized for the largest set.
    explicit Changes(uint32_t n) { std::fill_n(clocks_, clockSetWords(n), 0u); }

    // Lowers [i][j] to b when tighter; false on a contradiction.
    bool lower(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b) {
        Lowered result = lowerEntry(d, n, i, j, b);
        // An entry that was not tightened is not noted, so a constraint the zone already implies
        // leaves nothing to close.
        if (result == Lowered::yes) note(i, j);
        return result != Lowered::contradiction;
    }

    // Records that [i][j] was lowered.
    void note(uint32_t i, uint32_t j) {
        base::setBit(clocks_, i);
        base::setBit(clocks_, j);
        ++count_;
        lastI_ = i;
        lastJ_ = j;
    }

    // With one change, tightenAfterBound suffices in O(n^2), and lower has already ruled out
    // emptiness. With more changes, every new shortest path passes through an endpoint of a
    // lowered entry, so closing through the marked clocks is enough.
    bool close(raw_bound_t* d, uint32_t n) const {
        if (count_ == 0) return true;
        if (count_ == 1) {
            tightenAfterBound(d, n, lastI_, lastJ_);
            return true;
        }
        return tightenThroughMarked(d, n, clocks_);
    }

private:
    uint32_t clocks_[maxClockSetWords];
    uint32_t count_ = 0;
    uint32_t lastI_ = 0;
    uint32_t lastJ_ = 0;
};

template <typename ClockOf>
bool restrictEach(raw_bound_t* d, uint32_t n, const clock_constraint_t* constraints, uint32_t count,
                  ClockOf clockOf) {
    if (count == 0) return true;
    Changes changes(n);
    for (uint32_t k = 0; k < count; ++k) {
        const clock_constraint_t& c = constraints[k];
        // clockOf maps each constraint's clocks to matrix indices. On a contradiction the bounds
        // written so far stay in d, but failEmpty marks the whole matrix empty.
        if (!changes.lower(d, n, clockOf(c.i), clockOf(c.j), c.bound)) return failEmpty(d);
    }
    return changes.close(d, n);
}

}  // namespace

bool tightenAll(raw_bound_t* d, uint32_t n) {
    bool outside = false;
    for (uint32_t k = 0; k < n; ++k) {
        if (!closeThrough(d, n, k, outside)) return failEmpty(d);
    }
    // Without an out-of-range sum, the in-place closure is already exact; otherwise the matrix is
    // closed again in 64 bits, and an empty result from that pass is marked too.
    return !outside || closeExactly(d, n) || failEmpty(d);
}

void tightenAfterBound(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j) {
    // With only two clocks, every path through the new edge repeats a clock, so it cannot beat an
    // existing entry.
    if (n < 3) return;
    raw_bound_t* rowI = row(d, n, i);
    const MiddleRow rowJ = middleRow(row(d, n, j), n);
    const raw_bound_t b = rowI[j];
    // Row i comes first: [i][k] drops to b + [j][k]. Row j never changes in this pass, because
    // [j][i] + b stays at or above <=0, so rowJ can be read while the other rows are written.
    bool outside = relaxRow(rowI, b, rowJ, n);
    // Every new shortest path runs r -> i -> j -> k; it only matters for rows
    // where it improves [r][j]. The relaxation writes the new [r][j] itself
    // ([j][j] being <=0): a separate store into the row just before its
    // block loads would stall them.
    for (uint32_t r = 0; r < n; ++r) {
        raw_bound_t* rowR = row(d, n, r);
        if (rowR[i] == rawInfinity) continue;
        raw_bound_t throughJ = rowR[j];
        // throughJ becomes the cost of r -> i -> j. Only when that beats [r][j] can any entry of
        // row r improve.
        outside |= lowerToSum(throughJ, addFinite(rowR[i], b));
        if (throughJ < rowR[j]) outside |= relaxRow(rowR, throughJ, rowJ, n);
    }
    // The zone is not empty: b does not contradict [j][i].
    if (outside) closeExactly(d, n);
}

bool tightenThroughMarked(raw_bound_t* d, uint32_t n, const uint32_t* clocks) {
    if (n <= 1) return true;
    const uint32_t words = clockSetWords(n);
    bool outside = false;
    for (uint32_t w = 0; w < words; ++w) {
        // bits &= bits - 1 clears the lowest set bit, so each marked clock is visited once, in
        // ascending order; for example, word 0 = 0b1010 visits clock 1 and then clock 3.
        for (uint32_t bits = clocks[w]; bits != 0; bits &= bits - 1) {
            uint32_t k = w * 32 + static_cast<uint32_t>(std::countr_zero(bits));
            if (!closeThrough(d, n, k, outside)) return false;
        }
    }
    return !outside || closeExactly(d, n);
}

// Closing through k alone is enough when only row k and column k changed since the last closure.
bool tightenThroughClock(raw_bound_t* d, uint32_t n, uint32_t k) {
    bool outside = false;
    return (closeThrough(d, n, k, outside) && (!outside || closeExactly(d, n))) || failEmpty(d);
}

bool closeExactly(raw_bound_t* d, uint32_t n, const uint32_t* table,
                  const clock_constraint_t* constraints, uint32_t count) {
    const size_t size = size_t{n} * n;
    base::ScratchArray<int64_t, 256> wide(size);
    int64_t* w = wide.data();
    // rawInfinity maps to wideInfinity, so entries without a bound never take part in sums.
    for (size_t k = 0; k < size; ++k) w[k] = d[k] == rawInfinity ? wideInfinity : d[k];
    auto clock = [table](uint32_t c) { return table != nullptr ? table[c] : c; };
    for (uint32_t k = 0; k < count; ++k) {
        const clock_constraint_t& c = constraints[k];
        int64_t& entry = w[size_t{clock(c.i)} * n + clock(c.j)];
        // An infinite constraint bound adds nothing. A null table means the constraint clocks are
        // already matrix indices.
        if (c.bound < rawInfinity) entry = std::min<int64_t>(entry, c.bound);
    }
    // On an empty result, d is left as it was and false is returned; this call does not mark d
    // empty.
    if (!closeWide(w, n)) return false;
    // Every entry is checked before any is written back, so a throw leaves d untouched.
    for (size_t k = 0; k < size; ++k) {
        if (w[k] != wideInfinity && !isRawBoundInRange(w[k])) throw BoundOutOfRange();
    }
    for (size_t k = 0; k < size; ++k) {
        d[k] = w[k] == wideInfinity ? rawInfinity : static_cast<raw_bound_t>(w[k]);
    }
    return true;
}

bool restrictBound(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b) {
    switch (lowerEntry(d, n, i, j, b)) {
        case Lowered::no:
            return true;
        case Lowered::contradiction:
            return failEmpty(d);
        case Lowered::yes:
            break;
    }
    // tightenAfterBound expects the rest of the matrix closed and relies on the contradiction
    // check just done for emptiness.
    tightenAfterBound(d, n, i, j);
    return true;
}

bool restrictBoundMarked(raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j, raw_bound_t b,
                         uint32_t* clocks) {
    Lowered result = lowerEntry(d, n, i, j, b);
    // Unlike restrictBound, nothing is closed here: the endpoints are only marked in clocks, in
    // the form tightenThroughMarked reads. On a contradiction the entry is already lowered and d
    // is not marked.
    if (result != Lowered::yes) return result == Lowered::no;
    base::setBit(clocks, i);
    base::setBit(clocks, j);
    return true;
}

bool restrictAll(raw_bound_t* d, uint32_t n, const clock_constraint_t* constraints,
                 uint32_t count) {
    return restrictEach(d, n, constraints, count, [](uint32_t c) { return c; });
}

bool restrictAllMapped(raw_bound_t* d, uint32_t n, const uint32_t* table,
                       const clock_constraint_t* constraints, uint32_t count) {
    return restrictEach(d, n, constraints, count, [table](uint32_t c) { return table[c]; });
}

bool restrictClockToValue(raw_bound_t* d, uint32_t n, uint32_t x, int32_t v) {
    raw_bound_t& upper = row(d, n, x)[0];
    raw_bound_t& lower = d[x];
    bool changed = false;
    auto fail = [&] {
        row(d, n, x)[x] = rawEmptyMark;
        return failEmpty(d);
    };
    if (upper > lessEqual(v)) {
        upper = lessEqual(v);
        // x = v sets [x][0] to <=v and [0][x] to <=-v. For example, with v = 4 in a zone where x >
        // 4, [x][0] is lowered to <=4, while [0][x] is already <-4, which is not above
        // lessThan(-4), so the zone is marked empty.
        if (lower <= lessThan(-v)) return fail();
        changed = true;
    }
    if (lower > lessEqual(-v)) {
        lower = lessEqual(-v);
        if (upper <= lessThan(v)) return fail();
        changed = true;
    }
    if (!changed) return true;
    // Only [x][0] and [0][x] changed, both on clocks 0 and x, so closing through those two clocks
    // is enough; && stops at the first pass that finds the zone empty.
    return tightenThroughClock(d, n, 0) && tightenThroughClock(d, n, x);
}

bool meetInto(raw_bound_t* d, const raw_bound_t* e, uint32_t n) {
    if (n <= 1) return true;
    Changes changes(n);
    for (uint32_t i = 0; i < n; ++i) {
        const raw_bound_t* rowE = row(e, n, i);
        for (uint32_t j = 0; j < n; ++j) {
            // Each entry is checked against d's current mirror entry, which may already hold e's
            // value, so a clash between the two zones is caught once both halves are written.
            if (!changes.lower(d, n, i, j, rowE[j])) return failEmpty(d);
        }
    }
    return changes.close(d, n);
}

bool meetWeakened(raw_bound_t* r, const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    Changes changes(n);
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            raw_bound_t& rij = row(r, n, i)[j];
            rij = weaken(row(a, n, i)[j]);
            raw_bound_t wb = weaken(row(b, n, i)[j]);
            if (wb < rij) {
                rij = wb;
                if (contradicts(wb, weaken(row(a, n, j)[i]))) {
                    return failEmpty(r);
                }
                // r starts from weaken(a), and only entries where the weakened b is tighter are
                // noted, so close tightens only through the clocks those entries touch.
                changes.note(i, j);
            }
        }
    }
    return changes.close(r, n);
}

}  // namespace dbm::matrix
