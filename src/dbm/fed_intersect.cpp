// Intersection of a federation with a zone and with another federation.

#include <cassert>

#include "dbm/fed.h"
#include "dbm/detail/fed_reduce.h"
#include "dbm/detail/zone_list.h"

namespace dbm {

void fed_t::intersectZone(const dbm_t& zone) {
    // An empty zone empties the result before the dimension assertion is reached.
    if (zone.isEmpty()) {
        setEmpty();
        return;
    }
    if (isEmpty()) return;
    assert(zone.getDimension() == getDimension());
    fed_record_t* r = privateRecord();
    emptiedOnOutOfRange(r, [&] { r->size = intersectZoneListWithZone(r->head, zone); });
}

void fed_t::intersectWith(const fed_t& other) {
    // Intersecting a federation with itself changes nothing.
    if (record_ == other.record_) return;
    if (other.isEmpty()) {
        setEmpty();
        return;
    }
    if (isEmpty()) return;
    assert(other.getDimension() == getDimension());
    fed_record_t* r = privateRecord();
    const uint32_t d = r->dimension;
    // The intersections with the other's later zones gather here, reduced
    // as they come.
    zone_list_t gathered, part;
    emptiedOnOutOfRange(r, [&] {
        try {
            // Intersection distributes over union: with the other holding Q1, Q2 and Q3, the
            // result is (this∩Q1) ∪ (this∩Q2) ∪ (this∩Q3), and only the first term is built in
            // place.
            for (const fed_node_t* q = other.head()->next; q != nullptr; q = q->next) {
                const uint32_t before = gathered.size;
                part.head = copyFedNodes(r->head, nullptr);
                part.size = intersectZoneListWithZone(part.head, q->zone);
                gathered = joinZoneLists(gathered, part);
                // The nodes of part now belong to gathered, and clearing part keeps the handler
                // below from freeing them twice.
                part = {};
                mergeReduce(gathered, d, before);
            }
            // This is done last because each pass of the loop copies the list while it is still
            // unchanged.
            r->size = intersectZoneListWithZone(r->head, other.firstZone());
        } catch (...) {
            freeFedNodes(part.head);
            freeFedNodes(gathered.head);
            throw;
        }
    });
    // The two lists are joined and reduced again, since zones from different parts may merge.
    setList(r, joinZoneLists(listOf(r), gathered));
    mergeReduce(r);
}

}  // namespace dbm
