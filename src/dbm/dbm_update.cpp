// Zones: delay, clock updates, weakening, dropping bounds and convex hulls.
// Each operation first tests, on the bounds as they are, whether it changes
// anything, and makes the record private only then; the matrix operation
// then runs on the private record.

#include <cassert>

#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/dbm.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"

namespace dbm {

using matrix::row;

namespace {

// Whether pred(i) holds for some clock i other than x.
template <typename Pred>
bool someOtherClock(uint32_t n, uint32_t x, Pred pred) {
    for (uint32_t i = 0; i < n; ++i) {
        if (i != x && pred(i)) return true;
    }
    return false;
}

// Whether x := y + v changes the entry e whose bound before the shift is b:
// a finite b never gives infinity (a shift out of range changes it, as the
// operation then throws).
bool shiftChanges(raw_bound_t e, raw_bound_t b, int64_t v) {
    return e != shiftBound(b, v) || (b != rawInfinity && e == rawInfinity);
}

// Whether some entry but the first and the last satisfies pred.
template <typename Pred>
bool someInnerEntry(const raw_bound_t* d, uint32_t n, Pred pred) {
    const size_t last = size_t{n} * n - 1;
    for (size_t k = 1; k < last; ++k) {
        if (pred(d[k], k)) return true;
    }
    return false;
}

}  // namespace

template <typename Op>
void dbm_t::applyWhereChanged(Op op) {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (record()->count <= 1) {
        op(makePrivate(), n);
        return;
    }
    // Shared: the result decides whether to copy. Matrices up to 16 clocks
    // stay on the stack.
    base::ScratchArray<raw_bound_t, 256> result(size_t{n} * n);
    copyDbmBounds(result.data(), matrix(), n);
    op(result.data(), n);
    if (!base::equalWords(result.data(), matrix(), n * n)) {
        dbm_record_t* fresh = makeDbmRecord(n);
        copyDbmBounds(fresh->bounds(), result.data(), n);
        replaceRecord(fresh);
    }
}

void dbm_t::up() {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (!matrix::noClockBoundedAbove(matrix(), n)) matrix::letTimePass(makePrivate(), n);
}

void dbm_t::down() {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (record()->count <= 1) {
        matrix::pastOf(makePrivate(), n, 1);
        return;
    }
    const raw_bound_t* d = matrix();
    for (uint32_t i = 1; i < n; ++i) {
        if (d[i] < rawLeZero && matrix::pastLowerBound(d, n, i) != d[i]) {
            // The clocks before i keep their bounds: the past of the copy
            // changes only from i on.
            matrix::pastOf(makePrivate(), n, i);
            return;
        }
    }
}

void dbm_t::freeClock(uint32_t x) {
    assert(x < getDimension());
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    if (someOtherClock(n, x, [&](uint32_t i) {
            return row(d, n, x)[i] != rawInfinity || row(d, n, i)[x] != row(d, n, i)[0];
        })) {
        matrix::releaseClock(makePrivate(), n, x);
    }
}

void dbm_t::resetClock(uint32_t x, int32_t v) {
    assert(x < getDimension());
    if (isEmpty()) return;
    requireClockValue(v);
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    // Row 0 and column 0 come first, so the entries of x itself are only
    // compared once the bounds they derive from are known to stay.
    for (uint32_t i = 0; i < n; ++i) {
        if (row(d, n, x)[i] != addBounds(lessEqual(v), d[i]) ||
            row(d, n, i)[x] != addBounds(row(d, n, i)[0], lessEqual(-v))) {
            matrix::setClock(makePrivate(), n, x, v);
            return;
        }
    }
}

void dbm_t::setClockToClock(uint32_t x, uint32_t y) {
    setClockToClockPlus(x, y, 0);
}

void dbm_t::setClockToClockPlus(uint32_t x, uint32_t y, int32_t v) {
    assert(x < getDimension() && y < getDimension());
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    if (someOtherClock(n, x, [&](uint32_t i) {
            return shiftChanges(row(d, n, x)[i], row(d, n, y)[i], v) ||
                   shiftChanges(row(d, n, i)[x], row(d, n, i)[y], -int64_t{v});
        })) {
        emptiedOnOutOfRange([&] { matrix::setClockToClockPlus(makePrivate(), n, x, y, v); });
    }
}

void dbm_t::updateClock(uint32_t x, uint32_t y, int32_t v) {
    assert(x < getDimension() && y < getDimension());
    if (isEmpty()) return;
    if (x != y) {
        setClockToClockPlus(x, y, v);
    } else if (v != 0) {
        emptiedOnOutOfRange([&] { matrix::addToClock(makePrivate(), getDimension(), x, v); });
    }
}

void dbm_t::swapClocks(uint32_t x, uint32_t y) {
    assert(x < getDimension() && y < getDimension());
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    if (row(d, n, x)[y] <= rawLeZero && row(d, n, y)[x] <= rawLeZero) return;
    matrix::exchangeClocks(makePrivate(), n, x, y);
}

void dbm_t::weakenAll() {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (someInnerEntry(matrix(), n,
                       [](raw_bound_t b, size_t) { return b != rawInfinity && isStrict(b); })) {
        matrix::weakenAll(makePrivate(), n);
    }
}

void dbm_t::weakenRow(uint32_t x) {
    assert(x < getDimension());
    applyWhereChanged([x](raw_bound_t* d, uint32_t n) { matrix::weakenRow(d, n, x); });
}

void dbm_t::weakenColumn(uint32_t x) {
    assert(x < getDimension());
    applyWhereChanged([x](raw_bound_t* d, uint32_t n) { matrix::weakenColumn(d, n, x); });
}

void dbm_t::dropAllLowerBounds() {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (matrix::firstLowerBoundChange(matrix(), n) != 0) {
        matrix::dropAllLowerBounds(makePrivate(), n);
    }
}

void dbm_t::dropAllUpperBounds() {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    if (!matrix::onlyRowZeroConstrained(matrix(), n)) matrix::dropAllUpperBounds(makePrivate(), n);
}

void dbm_t::dropUpperBoundsOf(uint32_t x) {
    assert(x < getDimension());
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    if (someOtherClock(n, x, [&](uint32_t i) { return row(d, n, x)[i] != rawInfinity; })) {
        matrix::dropUpperBoundsOf(makePrivate(), n, x);
    }
}

void dbm_t::dropLowerBoundsOf(uint32_t x) {
    assert(x < getDimension());
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    if (someOtherClock(n, x, [&](uint32_t i) { return row(d, n, i)[x] != row(d, n, i)[0]; })) {
        matrix::dropLowerBoundsOf(makePrivate(), n, x);
    }
}

void dbm_t::convexUnion(const raw_bound_t* m, uint32_t d) {
    assert(d == getDimension());
    if (isEmpty()) return;
    if (someInnerEntry(matrix(), d, [m](raw_bound_t b, size_t k) { return m[k] > b; })) {
        matrix::hullInto(makePrivate(), m, d);
    }
}

void dbm_t::convexUnionWith(const dbm_t& other) {
    if (other.isEmpty()) return;
    if (isEmpty()) {
        *this = other;
    } else {
        convexUnion(other.matrix(), other.getDimension());
    }
}

void dbm_t::convexUnionWithMatrix(const raw_bound_t* m) {
    if (isEmpty()) {
        assignMatrix(m, getDimension());
    } else {
        convexUnion(m, getDimension());
    }
}

}  // namespace dbm
