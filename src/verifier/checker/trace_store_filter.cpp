/*
 * A pipeline stage that records each passing pair in the trace store before forwarding it, and
 * undoes that record when the sink refuses the pair.
 */
#include "verifier/checker/trace_store_filter.h"

#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

void TraceStoreFilter::setProperty(const char* key, void* value) {
    // Only the trace-store key is taken. The value is cast to a TraceStore and held through a Ref.
    if (key == pipeline::keys::traceStore) store.reset(static_cast<TraceStore*>(value));
}

bool TraceStoreFilter::put(TransitionPair* pair) {
    SymbolicState* state = pair->first;
    state->traceIndex = store->add(pair->second, state->traceIndex);
    const bool accepted = sink->put(pair);
    if (!accepted) store->removeLast();
    return accepted;
}

pipeline::Connectable* createTraceStoreFilter() {
    return new TraceStoreFilter();
}
