// CostSortingFilter: emits the successors of one state from the highest cost
// to the lowest (sorting_filter.h), so that a depth-first search explores the
// cheapest first. Each successor's cost comes from the cost function of
// "verifier:PRUNING" when it arrives, with a rand() tie-break; the order is
// ascending by (cost, tie-break) and the emission runs from its end. The
// function must be set before the first successor. The sorting filter of
// search order 4.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/search/sorting_filter.h"

class CostSortingFilter : public SortingFilter {
public:
    using CostFunction = int32_t (*)(SymbolicState*);

    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(TransitionPair* pair) override;
    bool afterPut(bool accepted) override;

private:
    struct Rank {
        int32_t cost;
        uint32_t tieBreak;
        TransitionPair pair;
    };

    CostFunction costFunction = nullptr;
    // One per buffered pair, in arrival order until afterPut sorts them.
    std::vector<Rank> ranks;
};

pipeline::Connectable* createCostSortingFilter();
