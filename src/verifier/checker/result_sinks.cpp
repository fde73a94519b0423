/*
 * Sinks that end query pipelines keep what the search found and stop the watched pipeline by
 * sending it the stop key; the cost sinks compare each state against a running best.
 */
#include "verifier/checker/result_sinks.h"

#include "dbm/bound.h"
#include "verifier/pipeline/keys.h"

namespace {

void sendStop(pipeline::Connectable* watched) {
    bool stop = true;
    watched->setProperty(pipeline::keys::stop, &stop);
}

}  // namespace

StopSink::StopSink(pipeline::Connectable* watched, SymbolicState::CostFunction cost)
    : watched(watched), cost(cost) {}

StopSink::~StopSink() {
    if (kept != nullptr) kept->release();
}

void StopSink::keep(SymbolicState* state) {
    // Cloning before releasing the old copy keeps a put of the kept state itself working.
    SymbolicState* copy = state->clone();
    if (kept != nullptr) kept->release();
    kept = copy;
}

bool StopSink::put(SymbolicState* state) {
    keep(state);
    sendStop(watched);
    return true;
}

MinCostSink::MinCostSink(pipeline::Connectable* watched, SymbolicState::CostFunction cost)
    : StopSink(watched, cost), bestCost(dbm::infinityValue) {
    watched->setProperty(pipeline::keys::minCost, &bestCost);
}

bool MinCostSink::put(SymbolicState* state) {
    const int32_t stateCost = costOf(state);
    // Equal cost is not an improvement, so the first state of least cost stays kept.
    if (stateCost >= bestCost) return true;
    bestCost = stateCost;
    watched->setProperty(pipeline::keys::minCost, &bestCost);
    keep(state);
    return true;
}

bool MaxCostSink::put(SymbolicState* state) {
    const int32_t stateCost = costOf(state);
    if (stateCost <= bestCost) return true;
    bestCost = stateCost;
    keep(state);
    return true;
}

bool CollectSuccessorSink::put(TransitionPair* pair) {
    // Interned edges outlive the stage that lent them; the state pointer is stored as is.
    successors->emplace_back(pair->first, ConstEdgeArray::intern(pair->second.get()));
    return true;
}

bool TraceStopSink::put(WitnessPair* indices) {
    found = true;
    first = indices->first;
    second = indices->second;
    sendStop(watched);
    return true;
}
