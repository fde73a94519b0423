// Federations: copy-on-write, and the operations on the federation as a whole
// (assignment, hulls, union, removal of zones, node lists, clock sets).

#include "dbm/fed.h"

#include <cassert>
#include <utility>

#include "base/bit_table.h"
#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/clock_set.h"
#include "dbm/detail/zone_list.h"
#include "dbm/matrix_clocks.h"
#include "dbm/matrix_query.h"
#include "dbm/detail/zone_list.h"

namespace dbm {

namespace {

// Builds the zone of dimension 1 with setInit; resizeMapped and resize use it when fewer than two
// clocks remain.
dbm_t oneClockZone() {
    dbm_t zone(1);
    zone.setInit();
    return zone;
}

}  // namespace

fed_record_t* fed_t::privateRecord() {
    // Copies the node list only while another federation shares the record; the copy is made
    // before the shared count drops, so a throw from copyFedNodes frees the half-built record and
    // leaves this federation on the old shared record.
    if (record_->count > 1) {
        fed_record_t* own = newFedRecord(record_->dimension, record_->size, nullptr);
        try {
            own->head = copyFedNodes(record_->head, nullptr);
        } catch (...) {
            freeFedRecord(own);
            throw;
        }
        --record_->count;
        record_ = own;
    }
    return record_;
}

void fed_t::replaceList(fed_node_t* head, uint32_t size, uint32_t d) {
    // A shared record is left to its other holders and a fresh record takes the list; a private
    // one is reused in place.
    if (record_->count > 1) {
        replaceRecord(newFedRecord(d, size, head));
        return;
    }
    fed_node_t* old = record_->head;
    record_->head = head;
    record_->size = size;
    record_->dimension = d;
    // The old nodes are released only after the new list is installed, so the record never points
    // at freed nodes.
    freeFedNodes(old);
}

void fed_t::setSingleZone(dbm_t&& zone) {
    fed_node_t* node = newFedNode(nullptr);
    // The zone is moved into its node before replaceList releases the old list, so a zone taken
    // from that list stays alive.
    node->zone = std::move(zone);
    replaceList(node, 1, node->zone.getDimension());
}

void fed_t::pushZone(const dbm_t& zone) {
    // Expects a private record: callers call privateRecord first, or this would change the list of
    // every sharer.
    record_->head = newFedNode(record_->head);
    record_->head->zone = zone;
    ++record_->size;
}

void fed_t::setEmpty() {
    if (isEmpty()) return;
    setEmptyOfDim(getDimension());
}

void fed_t::setEmptyOfDim(uint32_t d) {
    // A shared record that already is this empty federation can stay.
    if (record_->count > 1 && isEmpty() && getDimension() == d) return;
    replaceList(nullptr, 0, d);
}

void fed_t::assignZone(const dbm_t& zone) {
    // Held before anything is released: the zone may be one of ours.
    dbm_t held = zone;
    if (held.isEmpty()) {
        setEmptyOfDim(held.getDimension());
    } else {
        setSingleZone(std::move(held));
    }
}

void fed_t::assignMatrix(const raw_bound_t* m) {
    const uint32_t d = getDimension();
    dbm_t zone(d);
    zone.assignMatrix(m, d);
    setSingleZone(std::move(zone));
}

void fed_t::setInit() {
    const uint32_t d = getDimension();
    // Keeps the record, shared or not, when it already holds just the unconstrained zone.
    if (size() == 1 && matrix::isUnconstrained(firstZone().matrix(), d)) return;
    dbm_t zone(d);
    zone.setInit();
    setSingleZone(std::move(zone));
}

void fed_t::setZero() {
    const uint32_t d = getDimension();
    if (size() == 1 && base::diffWithValue(firstZone().matrix(), d * d, rawLeZero) == 0) return;
    dbm_t zone(d);
    zone.setZero();
    setSingleZone(std::move(zone));
}

void fed_t::convexHull() {
    if (size() < 2) return;
    // privateRecord may reverse a shared list, so the zone kept is the head after copying, and
    // every later zone is folded into it before the rest is freed.
    fed_record_t* r = privateRecord();
    fed_node_t* first = r->head;
    for (const fed_node_t* n = first->next; n != nullptr; n = n->next) {
        first->zone.convexUnionWith(n->zone);
    }
    fed_node_t* rest = first->next;
    first->next = nullptr;
    r->size = 1;
    freeFedNodes(rest);
}

void fed_t::convexUnionWithZone(const dbm_t& zone) {
    // Held: convexHull may release the zone's node.
    const dbm_t held = zone;
    convexHull();
    if (held.isEmpty()) return;
    if (isEmpty()) {
        assignZone(held);
    } else {
        // After convexHull the federation holds one zone in a private or shared record;
        // privateRecord makes it this federation's own before the zone changes.
        privateRecord()->head->zone.convexUnionWith(held);
    }
}

void fed_t::convexUnionWithMatrix(const raw_bound_t* m) {
    convexHull();
    if (isEmpty()) {
        assignMatrix(m);
    } else {
        privateRecord()->head->zone.convexUnionWithMatrix(m);
    }
}

void fed_t::convexUnionWithFederation(const fed_t& other) {
    convexHull();
    if (other.isEmpty()) return;
    // The other's hull is built apart first, so this federation's record is not touched while the
    // other is walked, even when both share zones.
    dbm_t hull = other.firstZone();
    for (const fed_node_t* n = other.head()->next; n != nullptr; n = n->next) {
        hull.convexUnionWith(n->zone);
    }
    convexUnionWithZone(hull);
}

void fed_t::unionWith(const fed_t& other) {
    // Sharing one record means the union is this federation already.
    if (record_ == other.record_) return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    if (other.isEmpty()) return;
    assert(other.getDimension() == getDimension());
    // Made private once before the loop, so every pushZone and removal below works on this
    // federation's own list.
    privateRecord();
    for (const dbm_t& zone : other) {
        // Each zone of the other is pushed at the front, so they end up in reverse order ahead of
        // the zones kept.
        if (removeZonesInsideMatrix(zone.matrix())) pushZone(zone);
    }
}

void fed_t::addZone(const dbm_t& zone) {
    if (isEmpty()) {
        assignZone(zone);
        return;
    }
    if (zone.isEmpty()) return;
    assert(zone.getDimension() == getDimension());
    // Held: the zone may be one of ours, which the removal releases.
    const dbm_t held = zone;
    if (removeZonesInsideMatrix(held.matrix())) pushZone(held);
}

void fed_t::addMatrix(const raw_bound_t* m) {
    const uint32_t d = getDimension();
    dbm_t zone(d);
    zone.assignMatrix(m, d);
    addZone(zone);
}

bool fed_t::removeZonesInsideMatrix(const raw_bound_t* m) {
    if (isEmpty()) return true;
    fed_record_t* r = privateRecord();
    const uint32_t d = r->dimension;
    bool noneContains = true;
    r->size = dropZonesWhere(r->head, [&](const dbm_t& zone) {
        const relation_t relation = matrix::compare(zone.matrix(), m, d);
        // Only a strict superset blocks the push; an equal zone gives a relation with the Subset
        // bit, so the zone here is dropped and the new one pushed in its place.
        if (relation == Superset) noneContains = false;
        return (relation & Subset) != 0;
    });
    return noneContains;
}

void fed_t::removeZonesInside(const fed_t& other) {
    if (record_ == other.record_) {
        // Every zone of a federation lies in itself, so all go.
        setEmpty();
        return;
    }
    if (other.isEmpty() || isEmpty()) return;
    fed_record_t* r = privateRecord();
    r->size = dropZonesWhere(
        r->head, [&](const dbm_t& zone) { return (other.relationToZone(zone) & Superset) != 0; });
}

void fed_t::removeIncludedZones() {
    fed_record_t* r = record_;
    // Pointers to links let freeNodeAt unlink a node wherever it sits; no privateRecord, as the
    // set of zones stays the same for every holder.
    for (fed_node_t** a = &r->head; *a != nullptr;) {
        bool aRemoved = false;
        for (fed_node_t** b = &(*a)->next; *b != nullptr;) {
            const relation_t relation = (*a)->zone.relation((*b)->zone);
            fed_node_t** gone = nullptr;
            // Superset includes equality, so of two equal zones the later one, b, goes and a is
            // kept.
            if ((relation & Superset) != 0) {
                gone = b;
            } else if (relation == Subset) {
                gone = a;
                aRemoved = true;
            }
            if (gone == nullptr) {
                b = &(*b)->next;
                continue;
            }
            freeNodeAt(gone);
            --r->size;
            // Once a goes, *a already names its successor, which starts a fresh scan of the nodes
            // after it.
            if (aRemoved) break;
        }
        // A removed A is replaced by its successor, compared from there on.
        if (!aRemoved) a = &(*a)->next;
    }
}

bool fed_t::removeZoneHandle(const dbm_t& zone) {
    if (isEmpty()) return false;
    // The handle, not the reference: the reference may point into our list.
    const dbm_t held = zone;
    fed_record_t* r = privateRecord();
    bool found = false;
    r->size = dropZonesWhere(r->head, [&](const dbm_t& z) {
        // found stops the match after the first hit, so a handle held by several nodes loses only
        // one of them.
        if (found || !z.isSameHandle(held)) return false;
        found = true;
        return true;
    });
    return found;
}

void fed_t::removeEmptyZones() {
    if (isEmpty()) return;
    fed_record_t* r = privateRecord();
    r->size = dropZonesWhere(r->head, [](const dbm_t& z) { return z.isEmpty(); });
}

void fed_t::intersectMatrix(const raw_bound_t* m) {
    if (isEmpty()) return;
    const uint32_t d = getDimension();
    dbm_t zone(d);
    zone.assignMatrix(m, d);
    fed_record_t* r = privateRecord();
    // The wrapped intersection stores the new size; emptiedOnOutOfRange runs it and, as the header
    // states for BoundOutOfRange, leaves the federation empty.
    emptiedOnOutOfRange(r, [&] { r->size = intersectZoneListWithZone(r->head, zone); });
}

void fed_t::pushNode(fed_node_t* node) {
    fed_record_t* r = privateRecord();
    node->next = r->head;
    r->head = node;
    ++r->size;
}

uint32_t fed_t::takeNodes(fed_node_t** nodes) {
    if (isEmpty()) return 0;
    fed_record_t* r = privateRecord();
    uint32_t n = 0;
    // The nodes keep their next links; only the record forgets them, so size and head are reset
    // together.
    for (fed_node_t* node = r->head; node != nullptr; node = node->next) nodes[n++] = node;
    r->head = nullptr;
    r->size = 0;
    return n;
}

void fed_t::setNodes(fed_node_t* const* nodes, uint32_t n) {
    // setEmpty first, so privateRecord finds no list to copy and the old zones are released.
    setEmpty();
    fed_record_t* r = privateRecord();
    // Links from the back: for n = 3, nodes[2] ends the list, then nodes[1] points to nodes[2] and
    // nodes[0] to nodes[1].
    for (uint32_t k = n; k > 0; --k) nodes[k - 1]->next = k < n ? nodes[k] : nullptr;
    r->head = n > 0 ? nodes[0] : nullptr;
    r->size = n;
}

void fed_t::appendAll(fed_t& other) {
    if (&other == this) {
        // The copy holds the list while this federation makes its own.
        fed_t copy = other;
        appendAll(copy);
        return;
    }
    if (other.isEmpty()) return;
    fed_record_t* r = privateRecord();
    fed_record_t* o = other.privateRecord();
    assert(r->size == 0 || r->dimension == o->dimension);
    // An empty list takes the other's dimension, so appending into an empty federation of another
    // dimension is allowed.
    if (r->size == 0) r->dimension = o->dimension;
    setList(r, joinZoneLists(listOf(r), listOf(o)));
    // The other's record keeps no link to the moved nodes, so it is empty and frees none of them.
    setList(o, {});
}

void fed_t::resizeMapped(const int32_t* newToOld, uint32_t newDimension) {
    // An empty federation only takes the new dimension; no zone is mapped.
    if (isEmpty()) {
        setEmptyOfDim(newDimension);
    } else if (newDimension < 2) {
        setSingleZone(oneClockZone());
    } else {
        fed_record_t* r = privateRecord();
        for (fed_node_t* n = r->head; n != nullptr; n = n->next) {
            n->zone.resizeMapped(newToOld, newDimension);
        }
        r->dimension = newDimension;
    }
}

void fed_t::resize(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                   uint32_t* clockTable) {
    // Identical clock sets leave the federation and clockTable untouched.
    if (base::equalWords(oldClocks, newClocks, words)) return;
    if (isEmpty()) {
        // For an empty federation the dimension is taken from the count of new clocks that
        // bitsToIndexTable reports while filling clockTable.
        setEmptyOfDim(base::bitsToIndexTable(newClocks, words, clockTable));
        return;
    }
    const uint32_t newDimension = countClocks(newClocks, words);
    if (newDimension < 2) {
        setSingleZone(oneClockZone());
        // Only the reference clock is left, mapped to itself.
        clockTable[0] = 0;
        return;
    }
    base::ScratchArray<int32_t, 64> newToOld(newDimension);
    matrix::mapClocks(oldClocks, newClocks, words, clockTable, newToOld.data());
    resizeMapped(newToOld.data(), newDimension);
}

void fed_t::intern() {
    if (isEmpty()) return;
    // Interning may swap a zone's handle, so the record is first made private; an empty federation
    // needs nothing.
    for (fed_node_t* n = privateRecord()->head; n != nullptr; n = n->next) n->zone.intern();
}

}  // namespace dbm
