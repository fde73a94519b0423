// RandomSortingFilter: emits the successors of one state in a random order
// (sorting_filter.h): for i = 1 .. n - 1 it swaps entries i and rand() % i,
// then emits from the first entry. Two successors thus always leave in the
// reverse of their arrival order. The sorting filter of random depth-first
// search ("sorting-filter" for search order 2).
#pragma once

#include "verifier/search/sorting_filter.h"

class RandomSortingFilter : public SortingFilter {
public:
    bool afterPut(bool accepted) override;
};

pipeline::Connectable* createRandomSortingFilter();
