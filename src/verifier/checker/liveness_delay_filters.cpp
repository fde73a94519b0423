/*
 * Both delay stages take ownership of the pair's state through a PooledStateGuard and restrict and
 * delay its zone. They then share passOn, which applies the invariants and hands ownership to the
 * sink only if the zone survives.
 */
#include "verifier/checker/liveness_delay_filters.h"

#include "dbm/fed.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

namespace {

// The invariants, then the sink; the guard gives a state they empty back.
bool passOn(PooledStateGuard& owned, TransitionPair* pair, pipeline::Sink<TransitionPair>* sink) {
    if (!owned.get()->applyInvariants()) return false;
    // From here the sink owns the state, and the guard no longer releases it.
    owned.keep();
    return sink->put(pair);
}

}  // namespace

void ConvexDelayFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::expression) phi.reset(static_cast<Expression*>(value));
}

bool ConvexDelayFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    if (phi->evaluate(state) == 0) return false;
    if (state->mayDelay()) {
        state->delay();
        phi->evaluate(state);
    }
    return passOn(owned, pair, sink);
}

void RestrictedDelayFilter::setProperty(const char* key, void* value) {
    if (key != pipeline::keys::expression) return;
    phi.reset(static_cast<Expression*>(value));
    notPhi = phi ? phi->negate() : nullptr;
}

bool RestrictedDelayFilter::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    if (phi->evaluate(state) == 0) return false;
    if (state->mayDelay()) {
        state->delay();
        const dbm::fed_t delayed = state->zone;
        dbm::fed_t kept(delayed.getDimension());
        for (const dbm::dbm_t& zone : delayed) {
            state->zone.assignZone(zone);
            if (phi->evaluate(state) == 0) continue;
            dbm::fed_t within = state->zone;
            state->zone.assignZone(zone);
            if (notPhi->evaluate(state) != 0) {
                // With one clock x, phi = x<=3 or x>=5 and a delayed zone x>=0: phi keeps x<=3 and
                // x>=5, not phi gives 3<x<5, up makes that x>3, and within ends as x<=3.
                state->zone.up();
                within.subtract(state->zone);
            }
            kept.unionWith(within);
        }
        // No zone kept a valuation, so the guard gives the state back.
        if (kept.isEmpty()) return false;
        state->zone = kept;
    }
    return passOn(owned, pair, sink);
}
