// TraceStoreFilter: records every transition pair that passes it in the
// "verifier:TRACESTORE" store (counted): the record holds the edges and the
// state's trace index as its parent, and the state takes the new record's
// index. When the sink refuses the pair, the record is removed again; the
// refused state, which the pipeline has released, still carries the dropped
// index. Other keys are ignored. put needs a store: the pipelines put the
// stage in their chain only when "verifier:TRACESTORE" carries one.
// Registered as "tracestore-filter".
#pragma once

#include "base/ref.h"
#include "verifier/checker/trace_store.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class TraceStoreFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    bool put(TransitionPair* pair) override;

private:
    base::Ref<TraceStore> store;
};

pipeline::Connectable* createTraceStoreFilter();
