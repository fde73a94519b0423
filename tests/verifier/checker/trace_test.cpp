// Symbolic traces, the memory trace store and its pipeline stage.
#include <gtest/gtest.h>

#include <vector>

#include "checker_fixture.h"
#include "model_fixture.h"
#include "verifier/checker/trace.h"
#include "verifier/checker/trace_store.h"
#include "verifier/checker/trace_store_filter.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"

namespace {

using Steps = std::vector<Edge* const*>;

// Resets before reading, so it collects every step from the start wherever the trace was left. It
// leaves the trace at its end, and steps compare as the addresses of their edge arrays.
Steps stepsOf(const TraceRef& trace) {
    Steps steps;
    for (trace->reset(); !trace->atEnd(); trace->next()) steps.push_back(trace->current().get());
    return steps;
}

// Three one-edge transitions a, b and c.
struct Transitions {
    Edge edges[3];
    // Each array holds one edge followed by the nullptr that ends it, so ConstEdgeArray(t.a) lists
    // the single edge a.
    Edge* const a[2] = {&edges[0], nullptr};
    Edge* const b[2] = {&edges[1], nullptr};
    Edge* const c[2] = {&edges[2], nullptr};
};

TEST(MemoryTraceStore, BuildsTracesAlongTheParents) {
    Transitions t;
    MemoryTraceStore store;
    // add returns the index of the new record. A parent of -1 marks the root, and each later
    // record names the one before it.
    EXPECT_EQ(store.add(ConstEdgeArray(t.a), -1), 0);
    EXPECT_EQ(store.add(ConstEdgeArray(t.b), 0), 1);
    EXPECT_EQ(store.add(ConstEdgeArray(t.c), 1), 2);

    // Walking 2 → 1 → 0 yields the edges of records 1 and 2 only. The root's edge a is not a step,
    // so the length is 2.
    EXPECT_EQ(stepsOf(store.getTrace(2)), (Steps{t.b, t.c}));
    EXPECT_EQ(store.getTrace(2)->length(), 2);
    // createTrace(from, to) yields the steps after from up to and including to: (1, 2) gives c and
    // (0, 2) gives b and c.
    EXPECT_EQ(stepsOf(store.createTrace(1, 2)), (Steps{t.c}));
    EXPECT_EQ(stepsOf(store.createTrace(0, 2)), (Steps{t.b, t.c}));
    // The root alone, indexes past either end (-1, 3) and from equal to to all give an empty trace
    // rather than an error.
    for (const TraceRef& empty :
         {store.getTrace(0), store.getTrace(-1), store.getTrace(3), store.createTrace(2, 2),
          store.createTrace(0, -1), store.createTrace(0, 3), store.createTrace(3, 2)}) {
        EXPECT_EQ(empty->length(), 0);
        EXPECT_TRUE(empty->atEnd());
    }
    // In contrast, a to before from, or a from of -1, throws Bug.
    EXPECT_THROW(store.createTrace(2, 1), Bug);
    EXPECT_THROW(store.createTrace(-1, 2), Bug);

    // A trace keeps its steps when the store changes.
    const TraceRef kept = store.getTrace(2);
    // Drops record 2, the last one added.
    store.removeLast();
    EXPECT_EQ(store.recordCount(), 2);
    EXPECT_EQ(stepsOf(kept), (Steps{t.b, t.c}));
}

TEST(Traces, ConcatenationYieldsBothPartsAndKeepsALoneOne) {
    Transitions t;
    MemoryTraceStore store;
    // Records 0 to 3 hold a, b, c, a. So first is {b}, and second, the steps after record 1 up to
    // 3, is {c, a}.
    store.add(ConstEdgeArray(t.a), -1);
    store.add(ConstEdgeArray(t.b), 0);
    store.add(ConstEdgeArray(t.c), 1);
    store.add(ConstEdgeArray(t.a), 2);
    const TraceRef first = store.getTrace(1);
    const TraceRef second = store.createTrace(1, 3);
    const TraceRef none(new NullTrace());
    // With a NullTrace on either side, concatTraces returns the other trace object itself, not a
    // copy.
    EXPECT_EQ(concatTraces(none, second), second);
    EXPECT_EQ(concatTraces(first, none), first);

    const TraceRef both = concatTraces(first, second);
    EXPECT_EQ(both->length(), 3);
    EXPECT_EQ(stepsOf(both), (Steps{t.b, t.c, t.a}));
    // Calling next at the end leaves the trace at its end.
    both->next();
    EXPECT_TRUE(both->atEnd());
    EXPECT_EQ(stepsOf(both), (Steps{t.b, t.c, t.a})) << "reset starts again";
    // A NullTrace's current step is the shared empty edge array.
    EXPECT_EQ(none->current().get(), ConstEdgeArray::empty.get());
}

TEST(Traces, AOneStepTraceYieldsItsStepOnceAfterEachReset) {
    Transitions t;
    MemoryTraceStore store;
    store.add(ConstEdgeArray(t.a), -1);
    store.add(ConstEdgeArray(t.b), 0);
    // The trace is not at its end before any reset, and is at its end after yielding its one step.
    const TraceRef step(new OneStepTrace(ConstEdgeArray(t.c)));
    EXPECT_EQ(step->length(), 1);
    EXPECT_FALSE(step->atEnd());
    EXPECT_EQ(stepsOf(step), (Steps{t.c}));
    EXPECT_TRUE(step->atEnd());
    EXPECT_EQ(stepsOf(step), (Steps{t.c})) << "reset starts again";

    const TraceRef both = concatTraces(store.getTrace(1), step);
    EXPECT_EQ(both->length(), 2);
    EXPECT_EQ(stepsOf(both), (Steps{t.b, t.c}));
}

// Answers every pair with the answer given, releasing the state it owns.
class Answering : public pipeline::Sink<TransitionPair> {
public:
    bool put(TransitionPair* pair) override {
        // As the sink of the pipeline, it releases the successor state carried in the pair.
        pair->first->release();
        return answer;
    }
    bool answer = true;
};

using TraceStoreFilterTest = fixture::CheckerTest;

TEST_F(TraceStoreFilterTest, RecordsEachAcceptedTransitionUnderTheStatesIndex) {
    fixture::SmallModel model;
    base::Ref<MemoryTraceStore> store(new MemoryTraceStore());
    // The root record, with no edges, gets index 0.
    const int32_t root = store->add(ConstEdgeArray::empty, -1);
    TraceStoreFilter filter;
    Answering sink;
    filter.connect(&sink);
    filter.setProperty(pipeline::keys::traceStore, store.get());
    Edge* const edges[] = {model.send, nullptr};
    const ConstEdgeArray send = ConstEdgeArray::intern(edges);

    PooledStateGuard source(model.system->getInitialState());
    // The filter records the successor as a child of the source's record, so the source must carry
    // the root's index.
    source.get()->traceIndex = root;
    TransitionPair pair(source.get()->clone(), send);
    // Kept so that the successor's index can be read after the sink has released it.
    SymbolicState* successor = pair.first;
    EXPECT_TRUE(filter.put(&pair));
    EXPECT_EQ(successor->traceIndex, 1) << "the released state still shows it";
    EXPECT_EQ(stepsOf(store->getTrace(1)), (Steps{send.get()}));

    sink.answer = false;
    TransitionPair refused(source.get()->clone(), send);
    EXPECT_FALSE(filter.put(&refused));
    // Only the root and record 1 remain, so no record stays for the refused pair.
    EXPECT_EQ(store->recordCount(), 2);
}

}  // namespace
