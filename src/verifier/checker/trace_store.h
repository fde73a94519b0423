// TraceStore: the exploration steps that traces are built from. Each record
// holds a transition and the index of the record of the state it left (-1
// for a root, whose own edges never become a step); records are numbered
// from 0 in the order added.
//
//   add          appends a record and answers its index
//   removeLast   drops the last record (a successor the pipeline refused)
//   getTrace     the transitions from the root up to the record at index,
//                in execution order; empty for -1, a root, or an index
//                beyond the records
//   createTrace  the transitions after record from up to and including
//                record to; empty when from equals to, when to is -1, or
//                when either lies beyond the records. from must lie on to's
//                chain of parents: otherwise Bug "Invalid arguments in call
//                to MemoryTraceStore::createTrace"
//
// Traces hold their own copy of the steps and stay valid as the store grows.
// MemoryTraceStore keeps its records in memory, each with the edge array's
// pointer. It is made for the System whose edges it records (null for
// arrays of no System): interned arrays live only as long as their System
// (edge_array.h), so the store and every trace it builds hold that System,
// and a trace stays readable after the store, its configuration and its
// model checker are gone.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/checker/trace.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/system.h"

class TraceStore : public base::Object {
public:
    virtual int32_t add(ConstEdgeArray edges, int32_t parent) = 0;
    virtual void removeLast() = 0;
    virtual TraceRef getTrace(int32_t index) = 0;
    virtual TraceRef createTrace(int32_t from, int32_t to) = 0;
};

class MemoryTraceStore final : public TraceStore {
public:
    explicit MemoryTraceStore(base::Ref<System> system = nullptr) : system(std::move(system)) {}

    int32_t add(ConstEdgeArray edges, int32_t parent) override;
    void removeLast() override { records.pop_back(); }
    TraceRef getTrace(int32_t index) override;
    TraceRef createTrace(int32_t from, int32_t to) override;

    int32_t recordCount() const { return static_cast<int32_t>(records.size()); }

private:
    struct Record {
        ConstEdgeArray edges;
        int32_t parent;
    };

    bool holds(int32_t index) const { return index >= 0 && index < recordCount(); }

    const base::Ref<System> system;
    std::deque<Record> records;
};
