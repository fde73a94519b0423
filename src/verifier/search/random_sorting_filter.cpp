/*
 * Shuffles the buffered successors in place, then emits them; since rand() % i is below i, with
 * two or more successors none keeps its position.
 */
#include "verifier/search/random_sorting_filter.h"

#include <cstdlib>
#include <utility>

bool RandomSortingFilter::afterPut(bool accepted) {
    for (size_t i = 1; i < buffered.size(); ++i) {
        std::swap(buffered[i], buffered[static_cast<size_t>(std::rand()) % i]);
    }
    emitBuffered();
    return accepted;
}

pipeline::Connectable* createRandomSortingFilter() {
    return new RandomSortingFilter();
}
