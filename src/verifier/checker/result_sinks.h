// The result sinks that end the query pipelines. Each keeps what the query
// found for the model checker to read after the run and tells the pipeline
// it watches (not owned) when to stop, by sending it "verifier:STOP". Every
// put answers true; what arrives after a stop is handled like the first.
//
//   StopSink       keeps a pooled copy of the last state put (the previous
//                  copy goes back to the pool) and stops the search
//   MinCostSink    keeps a copy of the first state of least cost and lets the
//                  search run on; its best cost starts at 1073741823 (no
//                  state kept: states that cost that much are never kept)
//                  and is published as "verifier:MINCOST" at construction
//                  and after every improvement, so the lists can prune. The
//                  pointer stays valid while the sink lives. Without a cost
//                  function every state costs 0.
//   TraceStopSink  records the pair of trace indices a liveness search
//                  reports and stops the search
//
// The kept state goes back to its pool with the sink. Two more sinks of the
// family, which no query creates:
//
//   MaxCostSink           keeps a copy of the first state of greatest cost;
//                         its best cost starts at -1073741823 (states that
//                         cost no more are never kept). It sends nothing:
//                         no bound, no stop. Without a cost function every
//                         state costs 0.
//   CollectSuccessorSink  appends every (state, edges) pair to the caller's
//                         vector, with the edges interned, so that they stay
//                         valid after the stage that lent them; the states
//                         are not copied, and the caller owns them
#pragma once

#include <cstdint>
#include <vector>

#include "dbm/bound.h"
#include "verifier/checker/witness_pair.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/connectable.h"
#include "verifier/pipeline/sink.h"
#include "verifier/pipeline/transition_pair.h"

class StopSink : public pipeline::Sink<SymbolicState> {
public:
    StopSink(pipeline::Connectable* watched, SymbolicState::CostFunction cost);
    StopSink(const StopSink&) = delete;
    StopSink& operator=(const StopSink&) = delete;
    ~StopSink() override;

    bool put(SymbolicState* state) override;
    // Null until a state was kept.
    SymbolicState* getKept() const { return kept; }

protected:
    void keep(SymbolicState* state);
    // The cost function's value, 0 without one.
    int32_t costOf(SymbolicState* state) const { return cost != nullptr ? cost(state) : 0; }

    pipeline::Connectable* const watched;
    const SymbolicState::CostFunction cost;

private:
    SymbolicState* kept = nullptr;
};

class MinCostSink final : public StopSink {
public:
    MinCostSink(pipeline::Connectable* watched, SymbolicState::CostFunction cost);

    bool put(SymbolicState* state) override;
    int32_t getBestCost() const { return bestCost; }

private:
    int32_t bestCost;
};

class MaxCostSink final : public StopSink {
public:
    MaxCostSink(pipeline::Connectable* watched, SymbolicState::CostFunction cost)
        : StopSink(watched, cost) {}

    bool put(SymbolicState* state) override;
    int32_t getBestCost() const { return bestCost; }

private:
    int32_t bestCost = -dbm::infinityValue;
};

class CollectSuccessorSink final : public pipeline::Sink<TransitionPair> {
public:
    explicit CollectSuccessorSink(std::vector<TransitionPair>* successors)
        : successors(successors) {}

    bool put(TransitionPair* pair) override;

private:
    std::vector<TransitionPair>* const successors;
};

class TraceStopSink final : public pipeline::Sink<WitnessPair> {
public:
    explicit TraceStopSink(pipeline::Connectable* watched) : watched(watched) {}

    bool put(WitnessPair* indices) override;
    bool isFound() const { return found; }
    int32_t getFirst() const { return first; }
    int32_t getSecond() const { return second; }

private:
    int32_t first = -1;
    int32_t second = -1;
    pipeline::Connectable* const watched;
    bool found = false;
};
