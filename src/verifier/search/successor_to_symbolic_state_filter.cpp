/*
 * Creates the filter that passes on a pair's state alone.
 */
#include "verifier/search/successor_to_symbolic_state_filter.h"

pipeline::Connectable* createSuccessorToSymbolicStateFilter() {
    return new SuccessorToSymbolicStateFilter();
}
