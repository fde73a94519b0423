// Timed predecessors: the valuations from which time can pass into a
// federation without passing through a bad zone.

#include <cassert>

#include "dbm/fed.h"
#include "dbm/detail/fed_reduce.h"

namespace dbm {

void fed_t::timedPredecessorsZone(const dbm_t& bad) {
    if (isEmpty()) return;
    if (bad.isEmpty()) {
        down();
        return;
    }
    assert(bad.getDimension() == getDimension());
    // (this down - bad down) joined with ((this within bad down) - bad) down.
    dbm_t badPast = bad;
    badPast.down();
    fed_t throughBad = *this;
    throughBad.intersectZone(badPast);
    throughBad.subtractZone(bad);
    throughBad.down();
    down();
    subtractZone(badPast);
    appendAllReduced(throughBad);
}

void fed_t::timedPredecessorsMatrix(const raw_bound_t* bad, uint32_t d) {
    if (isEmpty()) return;
    assert(d == getDimension());
    dbm_t zone(d);
    zone.assignMatrix(bad, d);
    timedPredecessorsZone(zone);
}

void fed_t::timedPredecessors(const fed_t& bad) {
    if (record_ == bad.record_) {
        setEmpty();
        return;
    }
    if (bad.isEmpty()) {
        down();
        return;
    }
    if (bad.size() == 1) {
        timedPredecessorsZone(bad.firstZone());
        return;
    }
    // Time passes along a line: avoiding every bad zone on the way is
    // avoiding each of them, so the results for the bad zones intersect.
    const fed_t entry = *this;
    timedPredecessorsZone(bad.firstZone());
    mergeReduce(recordToChange());
    for (const fed_node_t* b = bad.head()->next; b != nullptr && !isEmpty(); b = b->next) {
        fed_t avoiding = entry;
        avoiding.timedPredecessorsZone(b->zone);
        intersectWith(avoiding);
    }
}

bool fed_t::isIncludedInTimedPredecessors(const fed_t& good, const fed_t& bad) const {
    if (isEmpty()) return true;
    if (good.isEmpty() || good.record_ == bad.record_) return false;
    // Each step rejects with an exact inclusion test: a zone-wise one would
    // also reject a federation that lies in a union of zones only together.
    fed_t goodPast = good;
    goodPast.down();
    if (!isIncludedIn(goodPast)) return false;
    if (bad.isEmpty()) return true;
    fed_t avoiding = good;
    avoiding.timedPredecessorsZone(bad.firstZone());
    if (!isIncludedIn(avoiding)) return false;
    for (const fed_node_t* b = bad.head()->next; b != nullptr; b = b->next) {
        fed_t avoidingThis = good;
        avoidingThis.timedPredecessorsZone(b->zone);
        if (!isIncludedIn(avoidingThis)) return false;
        avoiding.intersectWith(avoidingThis);
    }
    return bad.size() == 1 || isIncludedIn(avoiding);
}

}  // namespace dbm
