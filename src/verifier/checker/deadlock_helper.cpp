/*
 * Computes enabling zones in two passes over one source state. put first runs a clone through the
 * transition stage, whose callback interns each enabled edge array into clockFree or clocked. It
 * then offers every recorded transition, paired with the caller's state, to the copy stage. That
 * chain ends in addEnablingZone, which steps each successor back and hands the resulting zone to
 * the sink. source and sourceMayDelay are valid only during this second pass.
 */
#include "verifier/checker/deadlock_helper.h"

#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"

namespace {

// The array ends with a null. An empty array counts as clock-free.
bool clockFreeGuards(ConstEdgeArray edges) {
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) {
        if (!(*edge)->getClockGuard()->isTrivial()) return false;
    }
    return true;
}

}  // namespace

DeadlockHelper::DeadlockHelper(ComponentRegistry& registry) {
    namespace names = pipeline::names;
    transitionStage = createStage<pipeline::Filter<SymbolicState, TransitionPair>>(
        registry, names::transitionFilter, components);
    auto* successorStage = createStage<PairFilter>(registry, names::successorFilter, components);
    copyStage = createStage<PairFilter>(registry, names::copyFilter, components);
    if (transitionStage == nullptr || copyStage == nullptr) {
        throw Bug("The deadlock predicate lacks the transition or the copy stage");
    }
    transitionStage->connect([this](TransitionPair* pair) { return recordTransition(pair); });
    const auto enabling = [this](TransitionPair* pair) { return addEnablingZone(pair); };
    // The successor stage is optional; without it, the copy stage feeds addEnablingZone directly.
    if (successorStage != nullptr) {
        copyStage->connect(successorStage);
        successorStage->connect(enabling);
    } else {
        copyStage->connect(enabling);
    }
}

void DeadlockHelper::setProperty(const char* key, void* value) {
    components.setProperty(key, value);
    // The system is also kept for stepBack in addEnablingZone.
    if (key == pipeline::keys::system) system.reset(static_cast<System*>(value));
}

bool DeadlockHelper::put(SymbolicState* state) {
    clockFree.clear();
    clocked.clear();
    // The transition stage owns what it is given (and releases it when an
    // evaluation fails), so it gets a copy.
    transitionStage->put(state->clone());
    // stop is cleared here because only the second pass can set it.
    stop = false;
    // With no enabled transition the sink is never called and put reports success.
    if (clockFree.empty() && clocked.empty()) return true;

    source = state;
    try {
        sourceMayDelay = !state->isUrgent() && !state->hasUrgentSync();
        const auto offer = [this, state](ConstEdgeArray edges) {
            TransitionPair pair(state, edges);
            copyStage->put(&pair);
            return !stop;
        };
        bool offering = true;
        // The offer loops stop as soon as a sink refusal has set stop.
        for (auto edges = clockFree.rbegin(); offering && edges != clockFree.rend(); ++edges) {
            offering = offer(*edges);
        }
        for (auto edges = clocked.begin(); offering && edges != clocked.end(); ++edges) {
            offering = offer(*edges);
        }
        // A closing pair with an empty edge array follows the real ones, so the copy stage passes
        // on any transition it still holds.
        TransitionPair closing(state->clone(), ConstEdgeArray::empty);
        copyStage->put(&closing);
    } catch (...) {
        // The copy stage may hold a transition of this state back.
        copyStage->start();
        source = nullptr;
        throw;
    }
    source = nullptr;
    return !stop;
}

bool DeadlockHelper::recordTransition(TransitionPair* pair) {
    // An empty edge array carries no transition, and its state is released here.
    if (pair->second.get()[0] == nullptr) {
        pair->first->release();
        return true;
    }
    // The array is interned because the pair's own array does not outlive this call.
    const ConstEdgeArray edges = ConstEdgeArray::intern(pair->second.get());
    (clockFreeGuards(edges) ? clockFree : clocked).push_back(edges);
    return true;
}

bool DeadlockHelper::addEnablingZone(TransitionPair* pair) {
    const PooledStateGuard successor(pair->first);
    // When the target invariants fail there is no successor, so no zone is produced, but later
    // transitions still go on.
    if (!successor.get()->applyInvariants()) return true;
    dbm::fed_t& zone = successor.get()->zone;
    // This maps the successor zone back to the source valuations that lead to it, and may reach
    // outside the source zone.
    system->stepBack(source, pair->second.get(), zone);
    // The past adds the valuations that reach the enabling zone by delaying.
    if (sourceMayDelay) zone.down();
    // A refusal only sets stop. The current pair still counts as processed, and the offer loops in
    // put end the pass.
    if (!sink->put(&zone)) stop = true;
    return true;
}
