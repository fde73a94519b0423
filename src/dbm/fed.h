#pragma once
// dbm::fed_t: a federation, a finite union of zones (dbm/dbm.h) of one
// dimension: the clock part of a symbolic state.
//
// A federation is one pointer to a counted record (dbm/detail/fed_record.h) holding
// its list of zones; it is never null, and an empty federation has a record
// with no zones. Copies share the record. An operation that changes a
// federation first makes the record its own: a shared record is left to the
// others and its node list copied, which reverses the list (the zones stay
// shared and are copied one by one, only where a bound changes). Since the
// first zone is the one a state shows and stores, the order of the list is
// behaviour: operations keep the orders stated here. Lists never hold empty
// zones, but may hold zones included in others unless an operation removes
// them.
//
// Empty results are not errors: the constraint operations answer false and
// leave an empty federation of the same dimension. Bounds are in the range of
// dbm/bound.h, and the operations on zones keep it as dbm_t does: where the
// range rules out the exact result, they throw BoundOutOfRange
// (dbm/bound_out_of_range.h) and leave the federation empty (of its
// dimension, its zones released). So may the subtractions, the
// intersections and the timed predecessors, whose pieces can need bounds
// beyond those of their operands, and the exact inclusion tests, which
// subtract (they change nothing). The reductions never throw it: a merge
// that would need a bound out of range is not made. Clock, matrix and zone
// arguments are of the federation's dimension unless stated, and matrices
// closed and non-empty. Debug builds assert the clocks, the dimensions that
// come with matrices, and the dimension of the zones and federations that
// intersection, subtraction, union and the predecessors combine with a
// non-empty federation; release builds check nothing. A zone
// argument may be one of the federation's own zones. A matrix argument must
// not lie in a zone that the operation releases, except for assignMatrix and
// addMatrix, which copy it first.
//
// Not thread-safe: counts are plain integers and the pools are process-wide.

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "dbm/dbm.h"
#include "dbm/detail/fed_record.h"

namespace dbm {

class ClockNames;

class fed_t {
public:
    // The empty federation of dimension 1, or of the given dimension. Throws
    // std::bad_alloc when the record pool cannot grow.
    fed_t() : fed_t(1) {}
    explicit fed_t(uint32_t dimension) : record_(newFedRecord(dimension, 0, nullptr)) {}

    fed_t(const fed_t& other) noexcept : record_(other.record_) { ++record_->count; }
    ~fed_t() { release(record_); }
    fed_t& operator=(const fed_t& other) noexcept {
        ++other.record_->count;
        release(record_);
        record_ = other.record_;
        return *this;
    }

    // --- Access for the rest of the program ---

    // Wraps a record from newFedRecord whose list the caller has filled (size
    // and dimension matching); the federation takes over the caller's count.
    static fed_t adopt(fed_record_t* record) noexcept { return fed_t(record); }

    uint32_t getDimension() const { return record_->dimension; }
    uint32_t size() const { return record_->size; }
    bool isEmpty() const { return record_->size == 0; }
    // The list, for walks along next up to fedListEnd.
    const fed_node_t* head() const { return record_->head; }
    // The first zone of a non-empty federation.
    const dbm_t& firstZone() const { return record_->head->zone; }

    // The zones in list order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = dbm_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const dbm_t*;
        using reference = const dbm_t&;

        const_iterator() = default;
        explicit const_iterator(const fed_node_t* node) : node_(node) {}
        reference operator*() const { return node_->zone; }
        pointer operator->() const { return &node_->zone; }
        const_iterator& operator++() {
            node_ = node_->next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const fed_node_t* node_ = fedListEnd;
    };
    const_iterator begin() const { return const_iterator(record_->head); }
    const_iterator end() const { return const_iterator(fedListEnd); }

    // --- Operations on every zone, in list order ---

    void up();
    void down();
    void freeClock(uint32_t x);
    // x := v.
    void resetClock(uint32_t x, int32_t v);
    void swapClocks(uint32_t x, uint32_t y);
    // x := y; nothing when x is y.
    void setClockToClock(uint32_t x, uint32_t y);
    // x := x + v; nothing when v is 0.
    void addToClock(uint32_t x, int32_t v);
    // x := y + v.
    void updateClock(uint32_t x, uint32_t y, int32_t v);
    void weakenAll();
    void weakenRow(uint32_t x);
    void weakenColumn(uint32_t x);
    void dropAllLowerBounds();
    void dropAllUpperBounds();
    void dropLowerBoundsOf(uint32_t x);
    void dropUpperBoundsOf(uint32_t x);
    // Extrapolation by clock constants (dbm/extrapolation.h). Every zone is
    // copied from a shared record, whether it changes or not.
    void extrapolateMax(const int32_t* max);
    void extrapolateMaxDiagonal(const int32_t* max);
    void extrapolateLU(const int32_t* lower, const int32_t* upper);
    void extrapolateLUDiagonal(const int32_t* lower, const int32_t* upper);

    // --- Constraints: zones that become empty are dropped; the answer is
    // whether a zone is left ---

    bool constrain(uint32_t i, uint32_t j, raw_bound_t c);
    bool constrainAll(const clock_constraint_t* constraints, uint32_t n);
    // Clock c of a constraint means clock table[c].
    bool constrainIndexed(const uint32_t* table, const clock_constraint_t* constraints, uint32_t n);
    bool constrainIndexed(const uint32_t* table, std::span<const clock_constraint_t> constraints);
    bool constrainIndexed(const uint32_t* table,
                          const std::vector<clock_constraint_t>& constraints);
    // x = v.
    bool constrainToValue(uint32_t x, int32_t v);

    // --- Whole-federation operations ---

    // No zone; the dimension stays, or becomes d.
    void setEmpty();
    void setEmptyOfDim(uint32_t d);
    // Exactly this zone, sharing its record (an empty zone gives the empty
    // federation of its dimension), or a copy of the matrix.
    void assignZone(const dbm_t& zone);
    void assignMatrix(const raw_bound_t* m);
    // The single unconstrained zone, or the single zone where every clock is
    // 0, of the federation's dimension.
    void setInit();
    void setZero();
    // The single zone of the convex hull of all zones.
    void convexHull();
    // The convex hull of all zones and the zone, the matrix, or the zones of
    // the other federation.
    void convexUnionWithZone(const dbm_t& zone);
    void convexUnionWithMatrix(const raw_bound_t* m);
    void convexUnionWithFederation(const fed_t& other);
    // Union: each zone of the other, in its order, that no zone here strictly
    // contains is pushed at the front, and the zones it contains or equals
    // are removed first. An empty federation shares the other's record.
    void unionWith(const fed_t& other);
    // Union with one zone, or with a copy of the matrix, the same way.
    void addZone(const dbm_t& zone);
    void addMatrix(const raw_bound_t* m);
    // Removes the zones that lie in m; false when some zone strictly contains
    // m.
    bool removeZonesInsideMatrix(const raw_bound_t* m);
    // Removes the zones that some zone of the other contains or equals.
    void removeZonesInside(const fed_t& other);
    // Removes every zone included in another one (of two equal zones the
    // later one). Works on the record in place, even a shared one: the set
    // stays the same for every holder.
    void removeIncludedZones();
    // Removes the first node holding this very handle; false when none does.
    bool removeZoneHandle(const dbm_t& zone);
    // Removes the nodes holding an empty zone.
    void removeEmptyZones();
    // Intersects every zone with the matrix; see intersectZoneListWithZone.
    void intersectMatrix(const raw_bound_t* m);
    // Links the caller's node (holding a non-empty zone of the dimension) at
    // the front.
    void pushNode(fed_node_t* node);
    // Writes the nodes, in list order, into nodes (room for size() entries)
    // and leaves the federation empty; the caller owns the nodes. Answers
    // their number.
    uint32_t takeNodes(fed_node_t** nodes);
    // The federation becomes the n caller nodes, linked in array order.
    void setNodes(fed_node_t* const* nodes, uint32_t n);
    // Moves all zones of the other here (the shorter list first) and empties
    // it. Appending a federation to itself doubles its list, each zone
    // shared by two nodes. An empty federation takes the other's dimension.
    void appendAll(fed_t& other);
    // The federation over a new set of clocks, as dbm_t::resizeMapped and
    // dbm_t::resize; below 2 clocks the one-clock zone.
    void resizeMapped(const int32_t* newToOld, uint32_t newDimension);
    void resize(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                uint32_t* clockTable);
    // dbm_t::intern on every zone.
    void intern();

    // --- Queries ---

    // Does not depend on the order of the zones.
    uint32_t hash(uint32_t seed = 0) const;
    // For a non-empty federation of dimension d: Superset when some zone
    // contains m, Subset when every zone lies in m.
    relation_t relationWithMatrix(const raw_bound_t* m, uint32_t d) const;
    // As relationWithMatrix; Different for another dimension, Subset for an
    // empty federation.
    relation_t relationToMatrix(const raw_bound_t* m, uint32_t d) const;
    relation_t relationToZone(const dbm_t& zone) const;
    // Zone by zone: Subset when every zone here lies in one zone of the
    // other, Superset the other way round. Inclusion in a union of several
    // zones is not seen (exactRelation sees it).
    relation_t relation(const fed_t& other) const;
    // Some zone has a valuation with x_i - x_j within c.
    bool satisfies(uint32_t i, uint32_t j, raw_bound_t c) const;
    // Some zone here and some zone of the other, or the matrix, or the zone,
    // have no opposite bounds that contradict each other.
    bool intersects(const fed_t& other) const;
    bool intersectsMatrix(const raw_bound_t* m) const;
    bool intersectsZone(const dbm_t& zone) const;
    // Some zone has no upper bound on any clock.
    bool isUnbounded() const;
    // Some zone contains the zone (an empty zone: true), or the matrix.
    bool hasZoneContaining(const dbm_t& zone) const;
    bool hasZoneContainingMatrix(const raw_bound_t* m) const;
    // Every zone lies in the zone (an empty federation: true; an empty zone:
    // false), or in the matrix.
    bool isInsideZone(const dbm_t& zone) const;
    bool isInsideMatrix(const raw_bound_t* m) const;
    // Same dimension and (an empty zone, or some zone with the same bounds).
    bool hasEqualZone(const dbm_t& zone) const;
    bool hasEqualMatrix(const raw_bound_t* m, uint32_t d) const;
    // Some node holds this very handle.
    bool holdsZoneHandle(const dbm_t& zone) const;
    // Some node holds an empty zone (never, in a well-formed federation).
    bool hasEmptyZone() const;
    bool hasZoneWithZeroLowerBounds() const;
    // The largest dbm_t::maxUpperMinusDifference(k) below infinityValue;
    // infinityValue when there is none, -infinityValue for an empty
    // federation.
    int32_t maxUpperMinusDifference(uint32_t k) const;
    // Some zone holds the valuation of d values.
    bool containsIntPoint(const int32_t* values, uint32_t d) const;
    bool containsRealPoint(const double* values, uint32_t d) const;
    // The smallest delay after which the valuation (values[0] the reference
    // clock) lies in some zone, as dbm_t::delayToEnter; the search stops at
    // the first zone that gives less than 0.001. False, with delay the
    // largest finite double, when no zone is reached.
    bool delayToEnter(const double* values, uint32_t d, double& delay) const;
    // How long all clocks can go back together from the valuation and stay in
    // the federation: through the first zone holding it, down to its lower
    // bounds, and on through further zones that hold the point reached there
    // and go on below it. The last bound reached, if strict, keeps a margin of
    // 0.5 (less when not so much room is left). 0 when no zone holds the
    // valuation or for d <= 1.
    double maxBackwardDelay(const double* values, uint32_t d) const;
    // dbm_t::getValuation of the first zone. Throws std::out_of_range with
    // "No clock valuation for empty federations", or passes on the zone's
    // exceptions.
    void getValuation(DoubleValuation& v, bool* freeClocks = nullptr) const;
    // "false", or the zones' texts in list order joined by " || ".
    std::string toString(const ClockNames& names) const;

    // --- Subtraction, exact inclusion and reduction ---

    // this := this - B for a closed matrix of dimension d.
    void subtractMatrix(const raw_bound_t* m, uint32_t d);
    void subtractZone(const dbm_t& zone);
    void subtract(const fed_t& other);
    // Exact inclusion of the union of zones in the other's union.
    bool isIncludedIn(const fed_t& other) const;
    relation_t exactRelation(const fed_t& other) const;
    relation_t exactRelationWithMatrix(const raw_bound_t* m, uint32_t d) const;
    relation_t exactRelationWithZone(const dbm_t& zone) const;
    void intersectZone(const dbm_t& zone);
    void intersectWith(const fed_t& other);
    void removeRedundantZones();
    void reduceByHullComplement();
    void mergeByHulls();
    void reduceByGroups();
    // The valuations that reach this federation by letting time pass without
    // passing through the bad zone, matrix or federation.
    void timedPredecessorsZone(const dbm_t& bad);
    void timedPredecessorsMatrix(const raw_bound_t* bad, uint32_t d);
    void timedPredecessors(const fed_t& bad);
    bool isIncludedInTimedPredecessors(const fed_t& good, const fed_t& bad) const;
    // appendAll after removing the zones of either list included in a zone of
    // the other.
    void appendAllReduced(fed_t& other);
    // Splits the zones along the constraints [from, to), extrapolates each by
    // the maximal constants without carrying it across a constraint, then
    // merges.
    void splitExtrapolate(const clock_constraint_t* from, const clock_constraint_t* to,
                          const int32_t* max);

private:
    explicit fed_t(fed_record_t* record) noexcept : record_(record) {}

    static void release(fed_record_t* record) {
        if (--record->count == 0) freeFedRecord(record);
    }
    // Holds r (whose count the caller hands over) instead of the old record.
    void replaceRecord(fed_record_t* r) {
        release(record_);
        record_ = r;
    }
    // Makes the record this federation's own (copying a shared one, which
    // reverses the list) and returns it.
    fed_record_t* privateRecord();
    // Null for an empty federation, which no operation on zones changes; else
    // privateRecord().
    fed_record_t* recordToChange() { return isEmpty() ? nullptr : privateRecord(); }
    // The list (of size zones of dimension d) replaces the old one, which is
    // released, or left to the other holders of a shared record.
    void replaceList(fed_node_t* head, uint32_t size, uint32_t d);
    // The federation becomes exactly the non-empty zone.
    void setSingleZone(dbm_t&& zone);
    // Links a node holding the zone at the front of a private record.
    void pushZone(const dbm_t& zone);

    fed_record_t* record_;
};

}  // namespace dbm
