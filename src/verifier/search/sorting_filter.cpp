/*
 * Buffers a copy of each received pair. emitBuffered hands the copies to the sink in buffer order,
 * and releases the unsent ones if the sink throws.
 */
#include "verifier/search/sorting_filter.h"

#include "verifier/model/symbolic_state.h"

SortingFilter::~SortingFilter() {
    releaseFrom(0);
}

void SortingFilter::start() {
    releaseFrom(0);
    buffered.clear();
}

bool SortingFilter::put(TransitionPair* pair) {
    buffered.push_back(*pair);
    return true;
}

void SortingFilter::emitBuffered() {
    size_t next = 0;
    try {
        while (next < buffered.size()) {
            // next moves past the pair before put, so the pair of a throwing put is not released
            // again.
            TransitionPair emitted = buffered[next++];
            sink->put(&emitted);
        }
    } catch (...) {
        releaseFrom(next);
        buffered.clear();
        throw;
    }
    buffered.clear();
}

void SortingFilter::releaseFrom(size_t first) {
    for (size_t k = first; k < buffered.size(); ++k) buffered[k].first->release();
}
