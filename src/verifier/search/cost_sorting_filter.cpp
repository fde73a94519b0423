/*
 * Computes each successor's cost as it arrives, keeps it with a random tie-break beside a copy of
 * the pair, and on afterPut sorts those records and rewrites the base class's buffer from them in
 * reverse, so that emission starts at the highest cost. start empties the records, and the cost
 * function must be set before put runs.
 */
#include "verifier/search/cost_sorting_filter.h"

#include <algorithm>
#include <cstdlib>

#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"

void CostSortingFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::pruning) costFunction = reinterpret_cast<CostFunction>(value);
}

void CostSortingFilter::start() {
    SortingFilter::start();
    ranks.clear();
}

bool CostSortingFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    const int32_t cost = costFunction(owned.get());
    owned.keep();
    // A copy of the pair is kept here because afterPut rebuilds the buffer from these records, not
    // from the base's own order.
    ranks.push_back({cost, static_cast<uint32_t>(std::rand()), *pair});
    return SortingFilter::put(pair);
}

bool CostSortingFilter::afterPut(bool accepted) {
    std::sort(ranks.begin(), ranks.end(), [](const Rank& a, const Rank& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.tieBreak < b.tieBreak;
    });
    // Sorted costs 1, 2, 3 fill buffered with the pairs of 3, 2 and 1.
    for (size_t k = 0; k < ranks.size(); ++k) buffered[k] = ranks[ranks.size() - 1 - k].pair;
    ranks.clear();
    emitBuffered();
    return accepted;
}

pipeline::Connectable* createCostSortingFilter() {
    return new CostSortingFilter();
}
