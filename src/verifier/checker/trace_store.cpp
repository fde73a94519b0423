/*
 * Implements the in-memory trace store. Records sit in a deque, and traces follow parent indices
 * back from a record, adding each step at the front so that the result reads in execution order.
 */
#include "verifier/checker/trace_store.h"

#include "verifier/model/exceptions.h"

int32_t MemoryTraceStore::add(ConstEdgeArray edges, int32_t parent) {
    records.push_back({edges, parent});
    return recordCount() - 1;
}

TraceRef MemoryTraceStore::getTrace(int32_t index) {
    if (!holds(index)) return TraceRef(new NullTrace());
    auto* trace = new MTSTrace(system);
    TraceRef held(trace);
    // The walk stops at a root, whose own edges never become a step.
    for (int32_t i = index; records[i].parent != -1; i = records[i].parent) {
        trace->addFront(records[i].edges);
    }
    trace->reset();
    return held;
}

TraceRef MemoryTraceStore::createTrace(int32_t from, int32_t to) {
    if (from == to || to == -1 || !holds(to) || from >= recordCount()) {
        return TraceRef(new NullTrace());
    }
    auto* trace = new MTSTrace(system);
    TraceRef held(trace);
    for (int32_t i = to; i != from; i = records[i].parent) {
        // Reaching a root before from means that from is not on to's chain of parents.
        if (records[i].parent == -1) {
            throw Bug("Invalid arguments in call to MemoryTraceStore::createTrace");
        }
        trace->addFront(records[i].edges);
    }
    trace->reset();
    return held;
}
