// Subtraction: one zone cut by a matrix into pieces, and federations minus
// matrices, zones and federations.

#include "dbm/detail/fed_subtract.h"

#include <cassert>
#include <optional>
#include <utility>

#include "dbm/matrix_query.h"
#include "dbm/minimal_graph.h"
#include "dbm/detail/zone_cutter.h"

namespace dbm {

namespace {

// B's minimal graph without the lower bounds every zone has; computed at
// most once per subtraction, and only when needed.
class SubtractedGraph {
public:
    SubtractedGraph(const raw_bound_t* b, uint32_t d) : b_(b), d_(d) {}

    // The count of constraints left; 0 when b is the unconstrained zone.
    uint32_t count() {
        if (!bits_) {
            bits_.emplace(d_);
            count_ = matrix::unmarkImpliedLowerBounds(
                b_, d_, bits_->data(), matrix::markMinimalGraph(b_, d_, bits_->data()));
        }
        return count_;
    }
    zone_list_t split(fed_node_t* node) { return splitSubtract(node, b_, bits_->data(), count_); }

private:
    const raw_bound_t* b_;
    uint32_t d_;
    std::optional<matrix::GraphBits> bits_;
    uint32_t count_ = 0;
};

fed_t subtractFromOwnZone(dbm_t&& zone, const raw_bound_t* m, uint32_t d) {
    if (zone.isEmpty() || d < 2) return fed_t(d);
    const bool overlap = matrix::overlaps(zone.matrix(), m, d);
    SubtractedGraph graph(m, d);
    if (overlap && graph.count() == 0) return fed_t(d);
    fed_node_t* node = newFedNode(nullptr);
    node->zone = std::move(zone);
    if (!overlap) return fed_t::adopt(newFedRecord(d, 1, node));
    const zone_list_t pieces = graph.split(node);
    return fed_t::adopt(newFedRecord(d, pieces.size, pieces.head));
}

}  // namespace

zone_list_t splitSubtract(fed_node_t* node, const raw_bound_t* b, const uint32_t* graph,
                          uint32_t count) {
    zone_list_t pieces;
    ZoneCutter cutter(node->zone, b, graph, count);
    dbm_t piece;
    ZoneCutter::Step step;
    try {
        while ((step = cutter.next(piece)) == ZoneCutter::Piece) {
            pieces.head = newFedNode(pieces.head);
            pieces.head->zone = std::move(piece);
            ++pieces.size;
        }
    } catch (...) {
        // A piece or the rest of the zone out of range: nothing is kept.
        node->next = nullptr;
        freeFedNodes(node);
        freeFedNodes(pieces.head);
        throw;
    }
    if (step == ZoneCutter::Last) {
        node->next = pieces.head;
        pieces.head = node;
        ++pieces.size;
    } else {
        node->next = nullptr;
        freeFedNodes(node);
    }
    return pieces;
}

fed_t subtractFromZone(const dbm_t& zone, const raw_bound_t* m, uint32_t d) {
    return subtractFromOwnZone(dbm_t(zone), m, d);
}

fed_t subtractMatrices(const raw_bound_t* a, const raw_bound_t* b, uint32_t d) {
    dbm_t zone(d);
    if (d >= 2) zone.assignMatrix(a, d);
    return subtractFromOwnZone(std::move(zone), b, d);
}

void removeIncludedBetween(zone_list_t& a, zone_list_t& b) {
    for (fed_node_t** pa = &a.head; *pa != nullptr;) {
        bool aRemoved = false;
        for (fed_node_t** pb = &b.head; *pb != nullptr;) {
            const relation_t r = (*pa)->zone.relation((*pb)->zone);
            if (r == Superset) {
                freeNodeAt(pb);
                --b.size;
            } else if (r != Different) {
                freeNodeAt(pa);
                --a.size;
                aRemoved = true;
                break;
            } else {
                pb = &(*pb)->next;
            }
        }
        if (!aRemoved) pa = &(*pa)->next;
    }
}

void fed_t::subtractMatrix(const raw_bound_t* m, uint32_t d) {
    if (isEmpty()) return;
    assert(d == getDimension());
    if (d <= 1) {
        setEmpty();
        return;
    }
    fed_record_t* r = privateRecord();
    // The zones not cut yet; on any exception they and the result go, and
    // the federation is left empty.
    fed_node_t* rest = r->head;
    setList(r, {});
    SubtractedGraph graph(m, d);
    zone_list_t result;
    try {
        while (rest != nullptr) {
            fed_node_t* node = rest;
            if (!matrix::overlaps(node->zone.matrix(), m, d)) {
                rest = node->next;
                node->next = result.head;
                result.head = node;
                ++result.size;
            } else if (graph.count() == 0) {
                // B is the unconstrained zone: nothing is left.
                break;
            } else {
                rest = node->next;
                zone_list_t pieces = graph.split(node);
                removeIncludedBetween(result, pieces);
                result = joinZoneLists(result, pieces);
            }
        }
    } catch (...) {
        freeFedNodes(rest);
        freeFedNodes(result.head);
        throw;
    }
    if (rest != nullptr) {
        // Stopped at the unconstrained B.
        freeFedNodes(rest);
        freeFedNodes(result.head);
        return;
    }
    setList(r, result);
}

void fed_t::subtractZone(const dbm_t& zone) {
    if (isEmpty() || zone.isEmpty()) return;
    assert(zone.getDimension() == getDimension());
    if (getDimension() <= 1) {
        setEmpty();
        return;
    }
    // Held: the zone may be one of ours, which the subtraction releases.
    const dbm_t held = zone;
    subtractMatrix(held.matrix(), getDimension());
}

void fed_t::subtract(const fed_t& other) {
    if (record_ == other.record_) {
        setEmpty();
        return;
    }
    for (const dbm_t& zone : other) {
        if (isEmpty()) return;
        subtractMatrix(zone.matrix(), zone.getDimension());
    }
}

}  // namespace dbm
