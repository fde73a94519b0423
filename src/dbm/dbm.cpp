// Zones: access, comparisons, constraining, intersection and the operations
// that replace the whole matrix.

#include "dbm/dbm.h"

#include <algorithm>
#include <cassert>

#include "base/bit_table.h"
#include "base/words.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/clock_set.h"
#include "dbm/detail/clock_checks.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/matrix_clocks.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "base/scratch_array.h"

namespace dbm {

using matrix::row;

// Returns bounds that only this zone may write. A record with count at most 1 is already this
// zone's own, so it is only uninterned when interned, because callers write through the result. A
// shared record is copied into a fresh one, the shared one loses this zone's count, and word_ then
// points to the copy.
raw_bound_t* dbm_t::makePrivate() {
    dbm_record_t* r = record();
    if (r->count <= 1) {
        if (r->isInterned()) uninternDbmRecord(r);
        return r->bounds();
    }
    const uint32_t n = r->dimension();
    dbm_record_t* copy = makeDbmRecord(n);
    copyDbmBounds(copy->bounds(), r->bounds(), n);
    --r->count;
    word_ = reinterpret_cast<uintptr_t>(copy);
    return copy->bounds();
}

// Zones of dimension below 2 take the record from oneClockRecord here; its count is raised before
// replaceRecord takes it.
void dbm_t::setOneClockZone() {
    dbm_record_t* one = oneClockRecord();
    ++one->count;
    replaceRecord(one);
}

// For callers that overwrite every bound. The old bounds are never copied: a record held by this
// zone alone is reused in place, and every other case gets a fresh record of the same dimension.
raw_bound_t* dbm_t::overwritableMatrix() {
    if (!isEmpty() && record()->count <= 1) return makePrivate();
    dbm_record_t* fresh = makeDbmRecord(getDimension());
    replaceRecord(fresh);
    return fresh->bounds();
}

void dbm_t::assignMatrix(const raw_bound_t* m, uint32_t d) {
    if (d <= 1) {
        setOneClockZone();
        return;
    }
    if (!isEmpty() && getDimension() == d) {
        dbm_record_t* r = record();
        // Equal bounds leave the record, and any sharing of it, untouched.
        if (base::equalWords(r->bounds(), m, d * d)) return;
        if (r->count <= 1) {
            copyDbmBounds(makePrivate(), m, d);
            return;
        }
    }
    // m may lie in the old record: copy before letting it go.
    dbm_record_t* fresh = makeDbmRecord(d);
    copyDbmBounds(fresh->bounds(), m, d);
    replaceRecord(fresh);
}

// An empty zone writes only m[0]; the rest of m is left as it was.
void dbm_t::copyTo(raw_bound_t* m) const {
    if (isEmpty()) {
        m[0] = rawEmptyMark;
    } else {
        copyDbmBounds(m, record()->bounds(), getDimension());
    }
}

bool dbm_t::equals(const dbm_t& other) const {
    // Equal words mean the same record, or empty zones that carry the same tag.
    if (word_ == other.word_) return true;
    if (isEmpty() || other.isEmpty()) return false;
    const uint32_t n = getDimension();
    return n == other.getDimension() && base::equalWords(matrix(), other.matrix(), n * n);
}

bool dbm_t::equalsMatrix(const raw_bound_t* m) const {
    const uint32_t n = getDimension();
    return !isEmpty() && base::equalWords(matrix(), m, n * n);
}

bool dbm_t::isSubsetOf(const dbm_t& other) const {
    if (word_ == other.word_) return true;
    const uint32_t n = getDimension();
    if (n != other.getDimension()) return false;
    // This check comes only after the dimension check: an empty zone is a subset of any zone of
    // its own dimension, and of no other.
    if (isEmpty()) return true;
    return !other.isEmpty() && matrix::includedIn(matrix(), other.matrix(), n);
}

relation_t dbm_t::relation(const dbm_t& other) const {
    if (word_ == other.word_) return Equal;
    const uint32_t n = getDimension();
    if (n != other.getDimension()) return Different;
    // Two empty zones of the same dimension are Equal; an empty zone against a non-empty one is
    // Subset.
    if (isEmpty()) return other.isEmpty() ? Equal : Subset;
    if (other.isEmpty()) return Superset;
    return matrix::compare(matrix(), other.matrix(), n);
}

relation_t dbm_t::relationWithMatrix(const raw_bound_t* m, uint32_t d) const {
    const uint32_t n = getDimension();
    if (n != d) return Different;
    // An empty zone counts as Subset of m, whatever m holds.
    return isEmpty() ? Subset : matrix::compare(matrix(), m, n);
}

bool dbm_t::isStrictSubsetOfMatrix(const raw_bound_t* m) const {
    // An empty zone is a strict subset of every m.
    return isEmpty() || matrix::compare(matrix(), m, getDimension()) == Subset;
}

bool dbm_t::isStrictSupersetOfMatrix(const raw_bound_t* m) const {
    return !isEmpty() && matrix::compare(matrix(), m, getDimension()) == Superset;
}

bool dbm_t::intersects(const dbm_t& other) const {
    return !other.isEmpty() && intersectsMatrix(other.matrix(), other.getDimension());
}

bool dbm_t::intersectsMatrix(const raw_bound_t* m, uint32_t d) const {
    return !isEmpty() && getDimension() == d && matrix::overlaps(matrix(), m, d);
}

bool dbm_t::constrain(uint32_t i, uint32_t j, raw_bound_t c) {
    assert(i < getDimension() && j < getDimension());
    if (isEmpty()) return false;
    const uint32_t n = getDimension();
    const raw_bound_t* d = record()->bounds();
    // A bound no tighter than the current one changes nothing. With x_i - x_j <= 5 (raw 11), c =
    // <= 7 (raw 15) returns here, while c = < 5 (raw 10) goes on.
    if (c >= row(d, n, i)[j]) return true;
    // A bound below the range takes the exact path of constrainExactly instead of in-place
    // tightening.
    if (c < rawMinBound) {
        const clock_constraint_t below{i, j, c};
        return constrainExactly(nullptr, &below, 1);
    }
    // Checked on the shared bounds before any copy is made. With c = <= 5 (raw 11), the complement
    // is -10 (< -5). An opposite bound of <= -6 (raw -11) is at most that, so no valuation remains
    // and the zone empties without copying.
    if (contradicts(c, row(d, n, j)[i])) {
        setEmpty();
        return false;
    }
    raw_bound_t* w = makePrivate();
    row(w, n, i)[j] = c;
    // Restores closure after the single change at (i, j); a BoundOutOfRange from it passes through
    // emptiedOnOutOfRange.
    emptiedOnOutOfRange([&] { matrix::tightenAfterBound(w, n, i, j); });
    return true;
}

bool dbm_t::constrainAll(const clock_constraint_t* constraints, uint32_t n) {
    // A null table means the constraint indices are clocks of this zone.
    return constrainMapped(nullptr, constraints, n);
}

bool dbm_t::constrainIndexed(const uint32_t* table, const clock_constraint_t* constraints,
                             uint32_t n) {
    return constrainMapped(table, constraints, n);
}

bool dbm_t::constrainMapped(const uint32_t* table, const clock_constraint_t* constraints,
                            uint32_t count) {
    assert(constraintsWithin(getDimension(), constraints, count, table));
    if (isEmpty()) return false;
    if (count == 0) return true;
    // One bound below the range sends the whole list down the exact path.
    if (std::any_of(constraints, constraints + count,
                    [](const clock_constraint_t& c) { return c.bound < rawMinBound; })) {
        return constrainExactly(table, constraints, count);
    }
    const uint32_t n = getDimension();
    uint32_t first = 0;
    // With a record held by this zone alone, the scan is skipped: first stays 0 and every
    // constraint goes to the in-place restriction.
    if (record()->count > 1) {
        // Shared: decide on the shared bounds whether anything changes, so
        // that a zone left as it is, or emptied, is never copied.
        auto clock = [table](uint32_t c) { return table != nullptr ? table[c] : c; };
        const raw_bound_t* d = record()->bounds();
        bool tighter = false;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t i = clock(constraints[k].i), j = clock(constraints[k].j);
            const raw_bound_t c = constraints[k].bound;
            if (c >= row(d, n, i)[j]) continue;
            // Each constraint is checked alone, against the shared bounds only; contradictions
            // that arise between constraints are left to the restriction below.
            if (contradicts(c, row(d, n, j)[i])) {
                setEmpty();
                return false;
            }
            // Only the index of the first tighter constraint is kept.
            if (!tighter) first = k;
            tighter = true;
        }
        if (!tighter) return true;
    }
    // The constraints before the first tighter one cannot lower the copy.
    raw_bound_t* w = makePrivate();
    const clock_constraint_t* rest = constraints + first;
    const bool nonEmpty = emptiedOnOutOfRange([&] {
        return table != nullptr ? matrix::restrictAllMapped(w, n, table, rest, count - first)
                                : matrix::restrictAll(w, n, rest, count - first);
    });
    // A false result from the restriction means the zone emptied.
    if (!nonEmpty) setEmpty();
    return nonEmpty;
}

bool dbm_t::constrainExactly(const uint32_t* table, const clock_constraint_t* constraints,
                             uint32_t count) {
    const uint32_t n = getDimension();
    // Works on a scratch copy, kept on the stack up to 256 entries (dimension 16), so the zone's
    // record stays untouched unless closeExactly succeeds.
    base::ScratchArray<raw_bound_t, 256> closed(size_t{n} * n);
    copyDbmBounds(closed.data(), matrix(), n);
    if (!emptiedOnOutOfRange(
            [&] { return matrix::closeExactly(closed.data(), n, table, constraints, count); })) {
        setEmpty();
        return false;
    }
    // assignMatrix keeps the record when the closed bounds equal it.
    assignMatrix(closed.data(), n);
    return true;
}

bool dbm_t::constrainToValue(uint32_t x, int32_t v) {
    assert(x < getDimension());
    if (isEmpty()) return false;
    // Checked before anything is copied; an out-of-range value empties the zone and throws.
    requireClockValue(v);
    const uint32_t n = getDimension();
    const raw_bound_t* d = record()->bounds();
    // x = v is expressed as two bounds: x - x_0 <= v and x_0 - x <= -v.
    const raw_bound_t upper = lessEqual(v), lower = lessEqual(-v);
    const bool cutsUpper = row(d, n, x)[0] > upper;
    const bool lowerHolds = row(d, n, 0)[x] <= lower;
    if (!cutsUpper && lowerHolds) return true;
    raw_bound_t* w = makePrivate();
    if (cutsUpper) row(w, n, x)[0] = upper;
    if (!lowerHolds) row(w, n, 0)[x] = lower;
    // The zone is non-empty only when the bound on x_0 - x lies above the complement of the bound
    // on x - x_0. With x <= 3 (raw 7) and v = 5, the lower bound becomes raw -9 and the complement
    // of 7 is -6; -6 < -9 fails, so the zone empties. Otherwise closure is restored through clock
    // 0 and then clock x, and either step may report emptiness.
    if (complement(row(w, n, x)[0]) < row(w, n, 0)[x] && emptiedOnOutOfRange([&] {
            return matrix::tightenThroughClock(w, n, 0) && matrix::tightenThroughClock(w, n, x);
        })) {
        return true;
    }
    setEmpty();
    return false;
}

void dbm_t::requireClockValue(int32_t v) {
    // The zone is emptied before the throw, as the library leaves a zone it threw on empty.
    if (!isClockValueInRange(v)) {
        setEmpty();
        throw BoundOutOfRange();
    }
}

// Returns true only when m lies strictly inside this shared zone, so the caller should adopt m
// itself. False means the zone already holds the intersection, which may be empty.
bool dbm_t::intersect(const raw_bound_t* m, uint32_t d) {
    if (isEmpty()) return false;
    assert(d == getDimension());
    dbm_record_t* r = record();
    auto meet = [&] {
        return emptiedOnOutOfRange([&] { return matrix::meetInto(makePrivate(), m, d); });
    };
    // A record held by this zone alone is met in place, without comparing first.
    if (r->count <= 1) {
        if (!meet()) setEmpty();
        return false;
    }
    switch (matrix::compare(r->bounds(), m, d)) {
        case Superset:
            return true;
        // The zone is already within m, so nothing is changed or copied.
        case Subset:
        case Equal:
            return false;
        default:
            // Disjoint zones empty without copying; otherwise meetInto runs on a private copy.
            if (!matrix::overlaps(r->bounds(), m, d) || !meet()) {
                setEmpty();
            }
            return false;
    }
}

// When intersect reports other strictly inside this zone, the assignment shares other's record
// instead of copying its bounds.
void dbm_t::intersectZone(const dbm_t& other) {
    if (isEmpty()) return;
    if (other.isEmpty()) {
        setEmpty();
    } else if (intersect(other.matrix(), other.getDimension())) {
        *this = other;
    }
}

void dbm_t::intersectMatrix(const raw_bound_t* m) {
    if (isEmpty()) return;
    const uint32_t n = getDimension();
    // Here m is adopted by copying it into a fresh record, since no zone holds it.
    if (intersect(m, n)) {
        dbm_record_t* fresh = makeDbmRecord(n);
        copyDbmBounds(fresh->bounds(), m, n);
        replaceRecord(fresh);
    }
}

void dbm_t::setInit() {
    const uint32_t n = getDimension();
    // An empty zone of dimension 1 takes the shared one-clock record.
    if (isEmpty() && n == 1) {
        setOneClockZone();
    } else if (isEmpty() || !matrix::isUnconstrained(matrix(), n)) {
        // The matrix is rewritten only when it is not already unconstrained, so a shared
        // unconstrained record stays shared.
        matrix::setUnconstrained(overwritableMatrix(), n);
    }
}

void dbm_t::setZero() {
    const uint32_t n = getDimension();
    if (isEmpty() && n == 1) {
        setOneClockZone();
    } else if (isEmpty() || base::diffWithValue(matrix(), n * n, rawLeZero) != 0) {
        // Every entry <= 0 forces all clocks to equal 0. The matrix is rewritten only when
        // diffWithValue finds an entry that differs.
        base::fillWords(overwritableMatrix(), n * n, rawLeZero);
    }
}

void dbm_t::resizeMapped(const int32_t* newToOld, uint32_t newDimension) {
    assert(clockMapWithin(getDimension(), newToOld, newDimension));
    if (isEmpty()) {
        // An empty zone stays empty, with its tag now carrying the new dimension.
        word_ = emptyTag(newDimension);
    } else if (newDimension < 2) {
        setOneClockZone();
    } else {
        dbm_record_t* fresh = makeDbmRecord(newDimension);
        matrix::copyMapped(fresh->bounds(), matrix(), newDimension, getDimension(), newToOld);
        replaceRecord(fresh);
    }
}

void dbm_t::resize(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                   uint32_t* clockTable) {
    // Unchanged clock sets return at once, without writing clockTable.
    if (base::equalWords(oldClocks, newClocks, words)) return;
    if (isEmpty()) {
        // bitsToIndexTable fills clockTable, and its result becomes the empty zone's dimension.
        word_ = emptyTag(base::bitsToIndexTable(newClocks, words, clockTable));
        return;
    }
    const uint32_t newDimension = countClocks(newClocks, words);
    if (newDimension < 2) {
        setOneClockZone();
        // Only entry 0 of clockTable is written here.
        clockTable[0] = 0;
        return;
    }
    dbm_record_t* fresh = makeDbmRecord(newDimension);
    matrix::resizeClocks(matrix(), fresh->bounds(), getDimension(), oldClocks, newClocks, words,
                         clockTable);
    replaceRecord(fresh);
}

void dbm_t::intern() {
    if (isEmpty()) return;
    dbm_record_t* r = record();
    dbm_record_t* shared = internDbmRecord(r);
    // The record is replaced only when internDbmRecord answers a different record to share.
    if (shared != r) replaceRecord(shared);
}

}  // namespace dbm
