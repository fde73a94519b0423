#include "verifier/checker/liveness_checker.h"

#include "verifier/model/exceptions.h"
#include "verifier/model/expression.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/chain.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"

namespace {

// A new stage added to the components.
template <typename Stage, typename... Arguments>
Stage* made(pipeline::ConnectableCollection& components, Arguments&... arguments) {
    auto* stage = new Stage(arguments...);
    components.add(stage);
    return stage;
}

}  // namespace

LivenessChecker::LivenessChecker(ComponentRegistry& registry) {
    namespace names = pipeline::names;
    successor = createStage<PairFilter>(registry, names::successorFilter, components);
    traceStore = createStage<PairFilter>(registry, names::traceStoreFilter, components);
    extrapolation = createStage<PairFilter>(registry, names::extrapolationFilter, components);
    transition = createStage<pipeline::Filter<SymbolicState, TransitionPair>>(
        registry, names::transitionFilter, components);
    stateConverter = made<SuccessorToSymbolicStateFilter>(components);
    waiting = made<WaitingStack>(components);
    restrictedDelay = made<RestrictedDelayFilter>(components);
    convexDelay = made<ConvexDelayFilter>(components);
    path = made<DFSStack>(components);
    deadlockDetector = made<DeadlockDetector>(components, registry);
    unboundednessDetector = made<UnboundednessDetector>(components);
}

void LivenessChecker::setProperty(const char* key, void* value) {
    namespace keys = pipeline::keys;
    components.setProperty(key, value);
    if (key == keys::stop) {
        stop = true;
    } else if (key == keys::expression) {
        const auto* phi = static_cast<const Expression*>(value);
        delay = phi != nullptr && phi->isConvex() ? static_cast<PairFilter*>(convexDelay)
                                                  : restrictedDelay;
    } else if (key == keys::passedListFactory) {
        passed = reinterpret_cast<PassedList* (*)()>(value)();
        components.add(passed);
        setProperty(keys::passedList, passed);
    } else if (key == keys::traceStore) {
        traceWanted = value != nullptr;
    }
}

void LivenessChecker::start() {
    if (successor == nullptr || transition == nullptr || passed == nullptr || delay == nullptr) {
        throw Bug("The liveness checker lacks a stage");
    }
    pipeline::chain<TransitionPair>(successor,
                                    {traceWanted ? traceStore : nullptr, delay, extrapolation})
        ->connect([this](TransitionPair* pair) { return fanOut(pair); });
    passed->connect([this](TransitionPair* pair) { return onPath = path->put(pair); });
    path->connect(sink);
    deadlockDetector->connect(sink);
    unboundednessDetector->connect(sink);
    stateConverter->connect(transition);
    transition->connect(waiting);
    components.start();
}

void LivenessChecker::finish() {
    path->clear();
    waiting->clear();
    if (passed != nullptr) passed->clear();
}

bool LivenessChecker::fanOut(TransitionPair* pair) {
    // The passed list gives a covered state back to its pool.
    if (!passed->put(pair)) return false;
    // The path reported a cycle the state closes and gave it back; it is
    // accepted all the same, so that the trace store keeps its step.
    if (!onPath) return true;
    // The deadlock detector enumerates the state's transitions before the
    // transition stage does, so an evaluation error leaves there, while the
    // state is the path's, and never from the transition stage, which would
    // give the path's state back.
    deadlockDetector->put(pair);
    unboundednessDetector->put(pair);
    return stateConverter->put(pair);
}

bool LivenessChecker::put(SymbolicState* state) {
    stop = false;
    TransitionPair start(state->clone(), ConstEdgeArray::empty);
    delay->put(&start);
    TransitionPair next;
    while (!stop) {
        if (!waiting->get(next)) {
            while (!path->isEmpty()) path->pop();
            return true;
        }
        while (path->topState() != next.first) path->pop();
        next.first = next.first->clone();
        successor->put(&next);
    }
    path->clear();
    waiting->clear();
    return true;
}

LivenessChecker* createLivenessChecker(ComponentRegistry& registry) {
    return new LivenessChecker(registry);
}
