// Reductions of federations: the merge reduction and the slower ones that
// look for larger convex unions, and the reduced join of two federations.

#include "dbm/detail/fed_reduce.h"

#include <utility>

#include "base/scratch_array.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/fed.h"
#include "dbm/detail/fed_subtract.h"
#include "dbm/matrix_closure.h"

namespace dbm {

namespace {

// What one pass over the clock pairs tells about two zones a and b.
struct PairTest {
    bool gap;             // a gap along some clock difference separates them
    bool aInside;         // a lies in b
    bool bInside;         // b lies in a
    uint32_t equalPairs;  // clock pairs with both bounds equal
};

// A bound of one zone and the opposite bound of the other leave no point
// between them. Unlike the sum of two bounds, a strict and a non-strict bound
// that meet in one value (x < 1 and x >= 1) are no gap: their union has no
// hole there.
bool separated(raw_bound_t a, raw_bound_t b) {
    return a != rawInfinity && b != rawInfinity && int64_t{a} + b - (a & b & 1) <= 0;
}

PairTest testPair(const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    PairTest t{false, true, true, 0};
    for (uint32_t i = 1; i < n; ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            const raw_bound_t aij = a[i * n + j], aji = a[j * n + i];
            const raw_bound_t bij = b[i * n + j], bji = b[j * n + i];
            if (separated(aij, bji) || separated(aji, bij)) {
                t.gap = true;
                return t;
            }
            t.aInside = t.aInside && aij <= bij && aji <= bji;
            t.bInside = t.bInside && aij >= bij && aji >= bji;
            t.equalPairs += aij == bij && aji == bji;
        }
    }
    return t;
}

// The answer of a test that subtracts or intersects zones, or `otherwise`
// where a zone it builds would need a bound out of range: the reductions then
// leave the zones as they are.
template <typename Test>
bool answerOr(bool otherwise, Test test) {
    try {
        return test();
    } catch (const BoundOutOfRange&) {
        return otherwise;
    }
}

// Whether the union of a and b is their convex hull, written into hull.
bool hullIsExact(const dbm_t& a, const dbm_t& b, uint32_t d, dbm_t& hull) {
    hull = a;
    hull.convexUnionWith(b);
    return answerOr(false, [&] {
        fed_t rest(d);
        rest.assignZone(hull);
        rest.subtractZone(a);
        rest.subtractZone(b);
        return rest.isEmpty();
    });
}

// Some finite bound of one zone is the same bound of the other.
bool shareBound(const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    for (uint32_t k = 1; k + 1 < n * n; ++k) {
        if (a[k] == b[k] && a[k] != rawInfinity && k % (n + 1) != 0) return true;
    }
    return false;
}

// Links the list in before *link; answers the link behind its last node.
fed_node_t** spliceAt(fed_node_t** link, zone_list_t list) {
    if (list.head == nullptr) return link;
    fed_node_t* last = list.head;
    while (last->next != nullptr) last = last->next;
    last->next = *link;
    *link = list.head;
    return &last->next;
}

// Moves the node at *link to the end of list, whose last link is *tail.
void moveNode(fed_node_t** link, zone_list_t& list, fed_node_t**& tail) {
    fed_node_t* node = *link;
    *link = node->next;
    node->next = nullptr;
    *tail = node;
    tail = &node->next;
    ++list.size;
}

}  // namespace

void mergeReduce(zone_list_t& list, uint32_t d, uint32_t skip) {
    if (list.size < 2) return;
    for (fed_node_t** pa = &list.head; *pa != nullptr;) {
        fed_node_t* a = *pa;
        bool aRemoved = false;
        for (fed_node_t** pb = &a->next; *pb != nullptr;) {
            fed_node_t* b = *pb;
            if (skip > 0) {
                --skip;
                pb = &b->next;
                continue;
            }
            if (b == a) {
                pb = &b->next;
                continue;
            }
            const PairTest t = testPair(a->zone.matrix(), b->zone.matrix(), d);
            dbm_t hull;
            if (t.gap) {
                pb = &b->next;
            } else if (t.aInside) {
                freeNodeAt(pa);
                --list.size;
                aRemoved = true;
                break;
            } else if (t.bInside ||
                       (t.equalPairs + 2 >= d && hullIsExact(a->zone, b->zone, d, hull))) {
                const bool merged = !t.bInside;
                if (merged) a->zone = std::move(hull);
                // After a restart B may precede A: A's link may lie in B.
                if (pa == &b->next) pa = pb;
                freeNodeAt(pb);
                --list.size;
                // The grown A meets every other zone again.
                if (merged) pb = &list.head;
            } else {
                pb = &b->next;
            }
        }
        if (!aRemoved) pa = &(*pa)->next;
    }
}

void fed_t::removeRedundantZones() {
    if (size() < 2) return;
    fed_record_t* r = privateRecord();
    for (fed_node_t** link = &r->head; *link != nullptr;) {
        fed_node_t* node = *link;
        *link = node->next;
        --r->size;
        if (isInsideZone(node->zone)) {
            node->next = nullptr;
            freeFedNodes(r->head);
            setList(r, {1, node});
            return;
        }
        if (answerOr(false, [&] { return node->zone.isIncludedIn(*this); })) {
            node->next = nullptr;
            freeFedNodes(node);
            continue;
        }
        node->next = *link;
        *link = node;
        ++r->size;
        link = &node->next;
    }
}

void fed_t::reduceByHullComplement() {
    if (size() < 2) return;
    fed_t hull = *this;
    hull.convexHull();
    fed_t inside = hull;
    if (!answerOr(false, [&] {
            fed_t outside = hull;
            outside.subtract(*this);
            mergeReduce(outside.privateRecord());
            inside.subtract(outside);
            return true;
        })) {
        return;
    }
    mergeReduce(inside.privateRecord());
    if (inside.size() < size()) *this = inside;
}

void fed_t::mergeByHulls() {
    if (size() < 2) return;
    fed_record_t* r = privateRecord();
    const uint32_t d = r->dimension;
    for (fed_node_t** pa = &r->head; *pa != nullptr;) {
        fed_node_t* a = *pa;
        dbm_t hull = a->zone;
        zone_list_t group;
        fed_node_t** groupTail = &group.head;
        bool aInsideLater = false;
        for (fed_node_t** pb = &a->next; *pb != nullptr;) {
            fed_node_t* b = *pb;
            const PairTest t = testPair(a->zone.matrix(), b->zone.matrix(), d);
            dbm_t pairHull;
            if (t.gap) {
                pb = &b->next;
            } else if (t.aInside) {
                aInsideLater = true;
                break;
            } else if (t.bInside || hullIsExact(a->zone, b->zone, d, pairHull)) {
                if (!t.bInside) {
                    a->zone = std::move(pairHull);
                    hull.convexUnionWith(a->zone);
                }
                freeNodeAt(pb);
                --r->size;
            } else if (shareBound(a->zone.matrix(), b->zone.matrix(), d)) {
                hull.convexUnionWith(b->zone);
                moveNode(pb, group, groupTail);
                --r->size;
            } else {
                pb = &b->next;
            }
        }
        if (aInsideLater) {
            // The group goes back where A was; A goes.
            r->size += group.size;
            spliceAt(&a->next, group);
            freeNodeAt(pa);
            --r->size;
            continue;
        }
        if (group.size == 0) {
            pa = &a->next;
            continue;
        }

        // A and the group, taken out, as few zones as can be found: their
        // hull when it is exact, else the hull minus what lies outside them
        // when that has no more zones than the group, else themselves
        // without the redundant ones.
        *pa = a->next;
        a->next = group.head;
        --r->size;
        fed_t zones = adopt(newFedRecord(d, 1 + group.size, a));
        fed_t outside(d), inside(d);
        outside.assignZone(hull);
        inside.assignZone(hull);
        const bool subtracted = answerOr(false, [&] {
            outside.subtract(zones);
            if (!outside.isEmpty()) inside.subtract(outside);
            return true;
        });
        if (subtracted && outside.isEmpty()) {
            zones.assignZone(hull);
        } else if (subtracted) {
            mergeReduce(inside.privateRecord());
            if (inside.size() <= group.size) {
                zones = inside;
            } else {
                zones.removeRedundantZones();
            }
        }
        fed_record_t* z = zones.privateRecord();
        r->size += z->size;
        pa = spliceAt(pa, listOf(z));
        setList(z, {});
    }
}

void fed_t::reduceByGroups() {
    if (size() == 2) mergeByHulls();
    if (size() <= 2) return;
    fed_record_t* r = privateRecord();
    const uint32_t d = r->dimension;
    zone_list_t remaining = listOf(r);
    setList(r, {});
    base::ScratchArray<raw_bound_t, 256> scratch(size_t{d} * d);
    fed_t result(d);
    while (remaining.head != nullptr) {
        // A group: the first remaining zone, and every remaining zone whose
        // closure meets the closure of a zone in the group.
        zone_list_t group;
        fed_node_t** groupTail = &group.head;
        moveNode(&remaining.head, group, groupTail);
        for (const fed_node_t* g = group.head; g != nullptr; g = g->next) {
            for (fed_node_t** p = &remaining.head; *p != nullptr;) {
                // A meeting out of range is not empty.
                if (answerOr(true, [&] {
                        return matrix::meetWeakened(scratch.data(), g->zone.matrix(),
                                                    (*p)->zone.matrix(), d);
                    })) {
                    moveNode(p, group, groupTail);
                } else {
                    p = &(*p)->next;
                }
            }
        }
        remaining.size -= group.size;
        fed_t zones = adopt(newFedRecord(d, group.size, group.head));
        zones.mergeByHulls();
        zones.reduceByHullComplement();
        result.appendAll(zones);
    }
    *this = result;
}

void fed_t::appendAllReduced(fed_t& other) {
    // The union of a federation with itself is itself.
    if (&other == this || other.isEmpty()) return;
    if (!isEmpty()) {
        fed_record_t* r = privateRecord();
        fed_record_t* o = other.privateRecord();
        zone_list_t mine = listOf(r), theirs = listOf(o);
        removeIncludedBetween(mine, theirs);
        setList(r, mine);
        setList(o, theirs);
    }
    appendAll(other);
}

void mergeReduce(fed_record_t* record, uint32_t skip) {
    if (record == nullptr) return;
    zone_list_t list = listOf(record);
    mergeReduce(list, record->dimension, skip);
    setList(record, list);
}

}  // namespace dbm
