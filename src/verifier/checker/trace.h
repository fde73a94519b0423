// Trace: a symbolic trace, the sequence of transitions (edge arrays) that
// leads from one explored state to another. Readers call reset, then, while
// atEnd is false, current and next. current is defined only before the end;
// a NullTrace answers the empty edge array there.
//
//   NullTrace     no step
//   OneStepTrace  the one step it is given, which must outlive it (no part
//                 of the server makes one)
//   ConcatTrace   the steps of first, then those of second (both non-empty)
//   MTSTrace      its own list of steps, which the trace store fills from
//                 the front; it holds the System the edges belong to (null
//                 for arrays of no System), so that its interned steps stay
//                 readable for as long as it lives, whatever configuration
//                 or model checker comes after
//
// concatTraces answers second itself when first has no step, first itself
// when second has none, and a new ConcatTrace otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/system.h"

class Trace : public base::Object {
public:
    virtual void reset() = 0;
    virtual void next() = 0;
    virtual int32_t length() = 0;
    virtual ConstEdgeArray current() = 0;
    virtual bool atEnd() = 0;
};

using TraceRef = base::Ref<Trace>;

class NullTrace final : public Trace {
public:
    void reset() override {}
    void next() override {}
    int32_t length() override { return 0; }
    ConstEdgeArray current() override { return ConstEdgeArray::empty; }
    bool atEnd() override { return true; }
};

class OneStepTrace final : public Trace {
public:
    explicit OneStepTrace(ConstEdgeArray edges) : edges(edges) {}

    void reset() override { done = false; }
    void next() override { done = true; }
    int32_t length() override { return 1; }
    ConstEdgeArray current() override { return edges; }
    bool atEnd() override { return done; }

private:
    const ConstEdgeArray edges;
    bool done = false;
};

class ConcatTrace final : public Trace {
public:
    ConcatTrace(TraceRef first, TraceRef second);

    void reset() override;
    void next() override;
    int32_t length() override { return first->length() + second->length(); }
    ConstEdgeArray current() override { return at->current(); }
    bool atEnd() override { return at == nullptr; }

private:
    TraceRef first;
    TraceRef second;
    // The part being read; null past the end.
    Trace* at;
};

class MTSTrace final : public Trace {
public:
    explicit MTSTrace(base::Ref<System> system) : system(std::move(system)) {}

    void addFront(ConstEdgeArray step) { steps.push_front(step); }

    void reset() override { cursor = 0; }
    void next() override {
        if (cursor < steps.size()) ++cursor;
    }
    int32_t length() override { return static_cast<int32_t>(steps.size()); }
    ConstEdgeArray current() override { return steps[cursor]; }
    bool atEnd() override { return cursor >= steps.size(); }

private:
    const base::Ref<System> system;
    std::deque<ConstEdgeArray> steps;
    std::size_t cursor = 0;
};

TraceRef concatTraces(const TraceRef& first, const TraceRef& second);
