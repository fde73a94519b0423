// Federations: the operations applied to every zone in list order, and the
// constraints, which drop the zones they empty.

#include <cassert>
#include <vector>

#include "dbm/detail/clock_checks.h"
#include "dbm/extrapolation.h"
#include "dbm/fed.h"
#include "dbm/matrix_update.h"

namespace dbm {

namespace {

// Applies f to every zone of a private record (none for null); a bound out of
// range leaves the record empty.
template <typename F>
void forEachZone(fed_record_t* r, F f) {
    // A null record leaves nothing to visit, so f is never called.
    if (r == nullptr) return;
    // Zones are changed in place and in list order. If one throws, those before it are already
    // changed; emptying the whole record keeps that mixed state from being seen.
    emptiedOnOutOfRange(r, [&] {
        for (fed_node_t* n = r->head; n != nullptr; n = n->next) f(n->zone);
    });
}

// Applies a matrix operation op(bounds, dimension) to every zone of a
// private record, each zone made private first.
template <typename Op>
void forEachMatrix(fed_record_t* r, Op op) {
    // op writes raw bounds straight into the matrix, so each zone is made private just before its
    // own bounds are written. The dimension comes from the record, which all its zones share.
    forEachZone(r, [&](dbm_t& z) { op(z.makePrivate(), r->dimension); });
}

// Keeps the zones of a private record for which keep(zone) answers true (it
// leaves the others empty); answers whether a zone is left (none for null).
// A bound out of range leaves the record empty.
template <typename Keep>
bool keepZones(fed_record_t* r, Keep keep) {
    if (r == nullptr) return false;
    emptiedOnOutOfRange(
        r, [&] { r->size = dropZonesWhere(r->head, [&](dbm_t& z) { return !keep(z); }); });
    return r->size != 0;
}

}  // namespace

void fed_t::up() {
    forEachZone(recordToChange(), [](dbm_t& z) { z.up(); });
}

void fed_t::down() {
    forEachZone(recordToChange(), [](dbm_t& z) { z.down(); });
}

void fed_t::freeClock(uint32_t x) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x](dbm_t& z) { z.freeClock(x); });
}

void fed_t::resetClock(uint32_t x, int32_t v) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x, v](dbm_t& z) { z.resetClock(x, v); });
}

void fed_t::swapClocks(uint32_t x, uint32_t y) {
    assert(x < getDimension() && y < getDimension());
    forEachZone(recordToChange(), [x, y](dbm_t& z) { z.swapClocks(x, y); });
}

void fed_t::setClockToClock(uint32_t x, uint32_t y) {
    assert(x < getDimension() && y < getDimension());
    // Copying a clock into itself changes no zone, so the method returns before the record is even
    // fetched for change.
    if (x == y) return;
    forEachZone(recordToChange(), [x, y](dbm_t& z) { z.setClockToClock(x, y); });
}

void fed_t::addToClock(uint32_t x, int32_t v) {
    assert(x < getDimension());
    // Adding 0 changes nothing, so the record is not fetched for change.
    if (v == 0) return;
    forEachMatrix(recordToChange(),
                  [x, v](raw_bound_t* m, uint32_t d) { matrix::addToClock(m, d, x, v); });
}

// Computes x := y + v. With v == 0 it is a plain copy, and with x == y it shifts x by v; for
// example, updateClock(2, 2, 5) becomes addToClock(2, 5). Only the remaining case needs
// setClockToClockPlus.
void fed_t::updateClock(uint32_t x, uint32_t y, int32_t v) {
    assert(x < getDimension() && y < getDimension());
    if (v == 0) {
        setClockToClock(x, y);
    } else if (x == y) {
        addToClock(x, v);
    } else {
        forEachZone(recordToChange(), [x, y, v](dbm_t& z) { z.setClockToClockPlus(x, y, v); });
    }
}

void fed_t::weakenAll() {
    forEachZone(recordToChange(), [](dbm_t& z) { z.weakenAll(); });
}

void fed_t::weakenRow(uint32_t x) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x](dbm_t& z) { z.weakenRow(x); });
}

void fed_t::weakenColumn(uint32_t x) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x](dbm_t& z) { z.weakenColumn(x); });
}

void fed_t::dropAllLowerBounds() {
    forEachZone(recordToChange(), [](dbm_t& z) { z.dropAllLowerBounds(); });
}

void fed_t::dropAllUpperBounds() {
    forEachZone(recordToChange(), [](dbm_t& z) { z.dropAllUpperBounds(); });
}

void fed_t::dropLowerBoundsOf(uint32_t x) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x](dbm_t& z) { z.dropLowerBoundsOf(x); });
}

void fed_t::dropUpperBoundsOf(uint32_t x) {
    assert(x < getDimension());
    forEachZone(recordToChange(), [x](dbm_t& z) { z.dropUpperBoundsOf(x); });
}

void fed_t::extrapolateMax(const int32_t* max) {
    forEachMatrix(recordToChange(),
                  [max](raw_bound_t* m, uint32_t d) { matrix::abstractByMaxima(m, d, max); });
}

void fed_t::extrapolateMaxDiagonal(const int32_t* max) {
    forEachMatrix(recordToChange(), [max](raw_bound_t* m, uint32_t d) {
        matrix::abstractByMaximaWithDifferences(m, d, max);
    });
}

void fed_t::extrapolateLU(const int32_t* lower, const int32_t* upper) {
    forEachMatrix(recordToChange(), [lower, upper](raw_bound_t* m, uint32_t d) {
        matrix::abstractByLowerUpper(m, d, lower, upper);
    });
}

void fed_t::extrapolateLUDiagonal(const int32_t* lower, const int32_t* upper) {
    forEachMatrix(recordToChange(), [lower, upper](raw_bound_t* m, uint32_t d) {
        matrix::abstractByLowerUpperWithDifferences(m, d, lower, upper);
    });
}

bool fed_t::constrain(uint32_t i, uint32_t j, raw_bound_t c) {
    assert(i < getDimension() && j < getDimension());
    // Each zone is constrained on its own, and the zones the constraint empties are dropped. For
    // example, with zones x1 <= 3 and x1 >= 5, constraining x1 >= 4 drops the first zone and
    // answers true because the second remains.
    return keepZones(recordToChange(), [=](dbm_t& z) { return z.constrain(i, j, c); });
}

bool fed_t::constrainAll(const clock_constraint_t* constraints, uint32_t n) {
    assert(constraintsWithin(getDimension(), constraints, n));
    // A single constraint is routed to constrain, which keeps and drops zones the same way.
    if (n == 1) return constrain(constraints[0].i, constraints[0].j, constraints[0].bound);
    return keepZones(recordToChange(), [=](dbm_t& z) { return z.constrainAll(constraints, n); });
}

bool fed_t::constrainIndexed(const uint32_t* table, const clock_constraint_t* constraints,
                             uint32_t n) {
    assert(constraintsWithin(getDimension(), constraints, n, table));
    // Every zone receives the same table and constraint array and maps the constraints' clocks
    // through table itself.
    return keepZones(recordToChange(),
                     [=](dbm_t& z) { return z.constrainIndexed(table, constraints, n); });
}

bool fed_t::constrainIndexed(const uint32_t* table,
                             std::span<const clock_constraint_t> constraints) {
    // The span's size is narrowed to 32 bits; the dimension check runs in the pointer overload.
    return constrainIndexed(table, constraints.data(), static_cast<uint32_t>(constraints.size()));
}

bool fed_t::constrainIndexed(const uint32_t* table,
                             const std::vector<clock_constraint_t>& constraints) {
    return constrainIndexed(table, std::span<const clock_constraint_t>(constraints));
}

bool fed_t::constrainToValue(uint32_t x, int32_t v) {
    assert(x < getDimension());
    // Fixes x to v in each zone and drops the zones where x cannot equal v.
    return keepZones(recordToChange(), [=](dbm_t& z) { return z.constrainToValue(x, v); });
}

}  // namespace dbm
