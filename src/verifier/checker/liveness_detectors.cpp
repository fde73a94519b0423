/*
 * Reports path ends as a pair of one trace index. DeadlockDetector subtracts from the state's zone
 * every enabling zone the helper emits, then the valuations that can delay out of it.
 * UnboundednessDetector checks delay and unboundedness.
 */
#include "verifier/checker/liveness_detectors.h"

#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"

namespace {

void report(pipeline::Sink<WitnessPair>* sink, const SymbolicState* state) {
    WitnessPair witness(state->traceIndex, state->traceIndex);
    sink->put(&witness);
}

}  // namespace

DeadlockDetector::DeadlockDetector(ComponentRegistry& registry)
    : helper(new DeadlockHelper(registry)) {
    components.add(helper);
    // The helper's output goes to removeEnabled, which reads remaining as isDeadlocked set it.
    helper->connect([this](dbm::fed_t* zone) { return removeEnabled(zone); });
}

bool DeadlockDetector::put(TransitionPair* pair) {
    if (isDeadlocked(pair->first)) report(sink, pair->first);
    return true;
}

bool DeadlockDetector::isDeadlocked(SymbolicState* state) {
    // p covers every delay the invariants allow, within the property or not.
    const PooledStateGuard p(state->clone());
    if (p.get()->mayDelay()) {
        p.get()->delay();
        p.get()->applyInvariants();
    }
    remaining = state->zone;
    helper->put(p.get());
    // Every valuation enables some transition.
    if (remaining.isEmpty()) return false;
    // Valuations that can leave the state's zone by letting time pass.
    dbm::fed_t leaving = p.get()->zone;
    leaving.subtract(state->zone);
    // down gives the valuations that can reach the part of the delayed zone outside the state's
    // zone.
    leaving.down();
    remaining.subtract(leaving);
    const bool deadlocked = !remaining.isEmpty();
    // Left empty between calls.
    remaining.setEmpty();
    return deadlocked;
}

bool DeadlockDetector::removeEnabled(dbm::fed_t* zone) {
    remaining.subtract(*zone);
    return !remaining.isEmpty();
}

bool UnboundednessDetector::put(TransitionPair* pair) {
    SymbolicState* state = pair->first;
    if (state->mayDelay() && state->isUnbounded()) report(sink, state);
    return true;
}
