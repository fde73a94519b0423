#pragma once
// The zone library has three tiers over one bound encoding (dbm/bound.h):
//   matrix      raw algorithms on arrays of n*n bounds that allocate nothing:
//               dbm/matrix_*.h, extrapolation.h, minimal_graph.h
//   zone        dbm::dbm_t (this header): one closed matrix, shared and
//               copied on write
//   federation  dbm::fed_t (dbm/fed.h): a union of zones of one dimension
// Beside them, encoded zones (dbm/encoded_dbm.h, encoding.h,
// encoded_compare.h) are the compact form the state stores keep. dbm/detail/
// is internal (records, node lists, encoded bodies, matrix rows and the
// engines behind fed_t's members): only the library and its tests include it.
//
// dbm::dbm_t: a zone, the set of clock valuations of a closed difference bound
// matrix over a fixed number of clocks (its dimension, reference clock 0
// included). Entry (i, j) bounds x_i - x_j.
//
// A zone is one word: a pointer to a counted record (dbm/detail/dbm_record.h) whose
// matrix is closed and non-empty, or, for the empty zone, the odd tag
// dimension * 2 + 1 (3 is the empty zone of dimension 1). Copies share the
// record. Every change is copy-on-write, and a shared record is copied only
// when the operation really changes a bound: an operation that changes
// nothing leaves every holder on the same record (only swapClocks and
// x := x + v copy without looking). A record held alone is changed in
// place, after leaving the intern table. Empty results switch the zone to
// the tag of its dimension and give the record back. Non-empty zones of
// dimension 1 are the library's shared one-clock zone.
//
// Clock arguments must be below the dimension and matrix arguments closed,
// non-empty and of the zone's dimension. Debug builds assert the clocks, and
// the dimension of the matrices and zones that intersection and the convex
// hull combine with a non-empty zone; release builds check nothing.
// Operations that need a non-empty zone (federations never hold empty ones)
// leave an empty zone alone and answer false.
//
// Bounds are raw bounds in the range of dbm/bound.h. The operations that
// constrain, intersect, reset or shift clocks throw BoundOutOfRange
// (dbm/bound_out_of_range.h) where the range rules out the exact result, and
// leave the zone empty then (the empty zone of its dimension; other holders
// of a shared record keep it). isIncludedIn, which subtracts, may throw it
// too and changes nothing. Constraints may hold any raw bound, clock values
// v of resetClock and constrainToValue must lie in [0, maxBoundValue], and
// updateClock takes any v.
//
// Not thread-safe: counts are plain integers and the record tables are
// process-wide.

#include <cassert>
#include <cstdint>
#include <string>

#include "dbm/bound.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/detail/dbm_record.h"
#include "dbm/relation.h"
#include "dbm/valuation.h"

namespace dbm {

class ClockNames;
class fed_t;

class dbm_t {
public:
    // The empty zone of dimension 1, or of the given dimension.
    // Constant: a static zone needs no set-up.
    constexpr dbm_t() noexcept : word_(emptyTag(1)) {}
    constexpr explicit dbm_t(uint32_t dimension) noexcept : word_(emptyTag(dimension)) {}

    dbm_t(const dbm_t& other) noexcept : word_(other.word_) { take(word_); }
    // The moved-from zone is the empty zone of the same dimension.
    dbm_t(dbm_t&& other) noexcept : word_(other.word_) { other.word_ = emptyTag(getDimension()); }
    ~dbm_t() { drop(word_); }
    dbm_t& operator=(const dbm_t& other) noexcept {
        take(other.word_);
        drop(word_);
        word_ = other.word_;
        return *this;
    }
    dbm_t& operator=(dbm_t&& other) noexcept {
        const uintptr_t word = other.word_;
        other.word_ = emptyTag(other.getDimension());
        drop(word_);
        word_ = word;
        return *this;
    }

    // --- Access for the rest of the program ---

    // Wraps a record from makeDbmRecord whose bounds the caller has written (a
    // closed, non-empty matrix); the zone takes over the caller's count.
    static dbm_t adopt(dbm_record_t* record) noexcept { return dbm_t(record); }

    bool isEmpty() const { return (word_ & 1) != 0; }
    uint32_t getDimension() const {
        return isEmpty() ? static_cast<uint32_t>(word_ >> 1) : record()->dimension();
    }
    // The dimension^2 bounds, row-major; null for an empty zone.
    const raw_bound_t* matrix() const { return isEmpty() ? nullptr : record()->bounds(); }
    // Entry (i, j) of a non-empty zone.
    raw_bound_t operator()(uint32_t i, uint32_t j) const {
        assert(i < getDimension() && j < getDimension());
        return record()->bounds()[size_t{i} * getDimension() + j];
    }
    // For a non-empty zone: makes the record private (copies a shared one,
    // takes a lone one out of the intern table) and returns its bounds to
    // change in place. The caller leaves them closed and non-empty, or calls
    // setEmpty.
    raw_bound_t* makePrivate();
    // The empty zone of the same dimension.
    void setEmpty() {
        const uintptr_t tag = emptyTag(getDimension());
        drop(word_);
        word_ = tag;
    }

    // Takes the bounds of a closed, non-empty matrix of dimension d. A zone
    // that already has these bounds keeps its record.
    void assignMatrix(const raw_bound_t* m, uint32_t d);
    // Writes the dimension^2 bounds into m; an empty zone writes
    // rawEmptyMark into m[0] only.
    void copyTo(raw_bound_t* m) const;

    // --- Queries ---

    // Same bounds (zones of different dimensions are unequal).
    bool equals(const dbm_t& other) const;
    bool equalsMatrix(const raw_bound_t* m) const;
    bool isSubsetOf(const dbm_t& other) const;
    // Empty zones: both empty Equal, only this one Subset, only the other
    // Superset; different dimensions Different.
    relation_t relation(const dbm_t& other) const;
    // An empty zone is a Subset of any matrix of its dimension.
    relation_t relationWithMatrix(const raw_bound_t* m, uint32_t d) const;
    // Strictly inside m (an empty zone is), or strictly containing m.
    bool isStrictSubsetOfMatrix(const raw_bound_t* m) const;
    bool isStrictSupersetOfMatrix(const raw_bound_t* m) const;
    // No opposite bounds contradict each other; false when either side is
    // empty or the dimensions differ. Not a proof of a common point.
    bool intersects(const dbm_t& other) const;
    bool intersectsMatrix(const raw_bound_t* m, uint32_t d) const;
    bool intersectsFederation(const fed_t& federation) const;
    // Exact inclusion in the union of the federation's zones (an empty zone
    // is included in any federation).
    bool isIncludedIn(const fed_t& federation) const;
    // The same record, or the same empty tag.
    bool isSameHandle(const dbm_t& other) const { return word_ == other.word_; }
    // Non-empty and no clock has a positive lower bound.
    bool hasZeroLowerBounds() const;
    // The largest (upper bound of x_i) - (bound on x_i - x_k) over the clocks
    // i >= 1 with an upper bound, as values; infinityValue when no clock has
    // one, -infinityValue for an empty zone.
    int32_t maxUpperMinusDifference(uint32_t k) const;
    // Point membership; false for an empty zone or a valuation of another
    // dimension. Real points are tested with the tolerance of
    // matrix::holdsRealPoint.
    bool containsIntPoint(const IntValuation& values) const;
    bool containsIntArray(const int32_t* values, uint32_t d) const;
    bool containsRealPoint(const DoubleValuation& values) const;
    bool containsRealArray(const double* values, uint32_t d) const;
    // The smallest delay after which the valuation (values[0] the reference
    // clock) lies in the zone, tried at the lower bounds of the clocks (just
    // past a strict one). False, with delay the largest finite double, when
    // none is found or the zone is empty.
    bool delayToEnter(const double* values, uint32_t d, double& delay) const;
    // Writes a valuation inside the zone into v (of the zone's dimension).
    // freeClocks, one flag per clock or null for all, marks the clocks to
    // choose; the others keep their values in v and the choice fits them. On
    // return every flag is clear. Throws std::out_of_range with "No clock
    // valuation for empty DBMs", or with "Clock valuation" when the values
    // chosen do not lie in the zone (v then holds them).
    void getValuation(DoubleValuation& v, bool* freeClocks = nullptr) const;
    // The choice behind getValuation for a non-empty zone (freeClocks not
    // null); answers whether v lies in the zone.
    bool computeValuation(DoubleValuation& v, bool* freeClocks) const;
    // "false", "true" or the minimal constraints joined by " && " in
    // parentheses, such as "(1<=x && x<=3)".
    std::string toString(const ClockNames& names) const;

    // --- Operations ---

    // x_i - x_j bounded by c; false when the zone becomes (or was) empty.
    bool constrain(uint32_t i, uint32_t j, raw_bound_t c);
    bool constrainAll(const clock_constraint_t* constraints, uint32_t n);
    // As constrainAll, clock c of a constraint meaning clock table[c].
    bool constrainIndexed(const uint32_t* table, const clock_constraint_t* constraints, uint32_t n);
    // x = v.
    bool constrainToValue(uint32_t x, int32_t v);
    // Intersection with a closed matrix of the zone's dimension. True only
    // when the record is shared and strictly contains m: the zone is left
    // unchanged, and the intersection is m itself, so the caller may replace
    // the zone by a holder of m. Otherwise false, whatever the result (which
    // may be empty).
    bool intersect(const raw_bound_t* m, uint32_t d);
    // The intersection with a zone (sharing its record when that is the
    // result), or with a matrix.
    void intersectZone(const dbm_t& other);
    void intersectMatrix(const raw_bound_t* m);

    // Delay (future) and past.
    void up();
    void down();
    // x loses every constraint but x >= 0.
    void freeClock(uint32_t x);
    // x := v.
    void resetClock(uint32_t x, int32_t v);
    // x := y.
    void setClockToClock(uint32_t x, uint32_t y);
    // x := y + v.
    void setClockToClockPlus(uint32_t x, uint32_t y, int32_t v);
    // x := y + v, choosing among the above; x := x + v copies a shared record
    // whenever v is not 0.
    void updateClock(uint32_t x, uint32_t y, int32_t v);
    void swapClocks(uint32_t x, uint32_t y);

    // Strict bounds made non-strict: all of them, or those of row x or
    // column x that no path through a third clock keeps strict.
    void weakenAll();
    void weakenRow(uint32_t x);
    void weakenColumn(uint32_t x);
    void dropAllLowerBounds();
    void dropAllUpperBounds();
    void dropUpperBoundsOf(uint32_t x);
    void dropLowerBoundsOf(uint32_t x);

    // Convex hull with a matrix of dimension d (the zone's), with a zone
    // (an empty one adds nothing; an empty this shares the other's record),
    // or with a matrix of the zone's dimension (an empty this takes it).
    void convexUnion(const raw_bound_t* m, uint32_t d);
    void convexUnionWith(const dbm_t& other);
    void convexUnionWithMatrix(const raw_bound_t* m);
    // Hull with every zone of the federation in list order (an empty zone
    // first shares the first one).
    void convexUnionWithFederation(const fed_t& federation);

    // Every clock >= 0 and nothing else; every clock = 0. Empty zones too.
    void setInit();
    void setZero();
    // The zone over a new set of clocks: newToOld[k] is the old index of new
    // clock k, or -1 for a new clock, which comes out unconstrained. An empty
    // zone becomes the empty zone of the new dimension.
    void resizeMapped(const int32_t* newToOld, uint32_t newDimension);
    // The same with the clock sets as bit tables of `words` words; writes
    // the new index of every new clock c into clockTable[c]. Equal sets
    // change nothing.
    void resize(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                uint32_t* clockTable);
    // Shares an interned record with the same bounds, or interns this one.
    void intern();

private:
    explicit dbm_t(dbm_record_t* record) noexcept : word_(reinterpret_cast<uintptr_t>(record)) {}

    static constexpr uintptr_t emptyTag(uint32_t dimension) { return uintptr_t{dimension} * 2 + 1; }
    static void take(uintptr_t word) {
        if ((word & 1) == 0) ++reinterpret_cast<dbm_record_t*>(word)->count;
    }
    static void drop(uintptr_t word) {
        if ((word & 1) == 0) {
            dbm_record_t* r = reinterpret_cast<dbm_record_t*>(word);
            if (--r->count == 0) freeDbmRecord(r);
        }
    }
    dbm_record_t* record() const { return reinterpret_cast<dbm_record_t*>(word_); }
    // Holds r (whose count the caller hands over) instead of the old value.
    void replaceRecord(dbm_record_t* r) {
        drop(word_);
        word_ = reinterpret_cast<uintptr_t>(r);
    }
    void setOneClockZone();
    // Bounds to overwrite entirely, of the zone's dimension: a record held
    // alone (un-interned), else a new one.
    raw_bound_t* overwritableMatrix();
    // Makes the record private, applies op (a matrix operation on (d, n))
    // and switches to the result, for a shared record only when the result
    // differs.
    template <typename Op>
    void applyWhereChanged(Op op);
    bool constrainMapped(const uint32_t* table, const clock_constraint_t* constraints, uint32_t n);
    // The rare constraints below the range, decided on a closed copy.
    bool constrainExactly(const uint32_t* table, const clock_constraint_t* constraints, uint32_t n);
    // Throws BoundOutOfRange, leaving the zone empty, for a clock value out
    // of range.
    void requireClockValue(int32_t v);
    // Runs op, leaving the zone empty when it throws BoundOutOfRange.
    template <typename Op>
    decltype(auto) emptiedOnOutOfRange(Op&& op) {
        return cleaningUpOnOutOfRange(op, [this] { setEmpty(); });
    }

    uintptr_t word_;
};

}  // namespace dbm
