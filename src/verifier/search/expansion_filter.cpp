/*
 * The constructor takes the stages from the registry into components. start wires them into a
 * local pipeline: the transition filter, then the optional copy filter, then forwardUnstored, the
 * successor filter, an optional trace store, the delay filter, the local passed/waiting list,
 * toState and finally the sink. put feeds a clone of the state in and drains the list, sending
 * each waiting state back through the transition filter. Every state the list stores reaches the
 * sink through toState.
 */
#include "verifier/search/expansion_filter.h"

#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/successor_to_symbolic_state_filter.h"

ExpansionFilter::ExpansionFilter(ComponentRegistry& registry) {
    namespace names = pipeline::names;
    transitionFilter = createStage<pipeline::Filter<SymbolicState, TransitionPair>>(
        registry, names::transitionFilter, components);
    copyFilter = createStage<PairFilter>(registry, names::copyFilter, components);
    successorFilter = createStage<PairFilter>(registry, names::successorFilter, components);
    delayFilter = createStage<PairFilter>(registry, names::delayFilter, components);
    toState = new SuccessorToSymbolicStateFilter();
    components.add(toState);
    traceStoreFilter = createStage<PairFilter>(registry, names::traceStoreFilter, components);
}

void ExpansionFilter::setProperty(const char* key, void* value) {
    // Statistics stops here, so none of the stages ever sees that key.
    if (key == pipeline::keys::statistics) return;
    components.setProperty(key, value);
    if (key == pipeline::keys::traceStore) {
        traceStoreWanted = value != nullptr;
    } else if (key == pipeline::keys::pwListFactory) {
        // Only the first factory builds the list. Because the list joins components after the
        // property has been broadcast, it misses this key and every key before it.
        if (passedWaitingList == nullptr) {
            passedWaitingList = reinterpret_cast<PassedWaitingListFactory>(value)();
            components.add(passedWaitingList);
        }
    } else if (key == pipeline::keys::spaceOpt) {
        reductionLevel = *static_cast<const int32_t*>(value);
    }
}

void ExpansionFilter::start() {
    components.start();
    // At level 0 nothing is wired, and put passes each state straight through.
    if (reductionLevel == 0) return;
    if (transitionFilter == nullptr || successorFilter == nullptr || passedWaitingList == nullptr) {
        throw Bug("The expansion filter lacks a stage");
    }
    // Drops waiting states that an exception left behind in an earlier put.
    passedWaitingList->clear();

    const auto unstored = [this](TransitionPair* pair) { return forwardUnstored(pair); };
    if (copyFilter != nullptr) {
        transitionFilter->connect(copyFilter);
        copyFilter->connect(unstored);
    } else {
        transitionFilter->connect(unstored);
    }
    pipeline::Generator<TransitionPair>* last = successorFilter;
    // Each missing stage is skipped. With the trace store unwanted and a delay filter present, the
    // chain is successor filter, then delay filter, then the list.
    for (PairFilter* stage : {traceStoreWanted ? traceStoreFilter : nullptr, delayFilter}) {
        if (stage == nullptr) continue;
        last->connect(stage);
        last = stage;
    }
    last->connect(passedWaitingList);
    passedWaitingList->connect(toState);
    toState->connect(sink);
}

bool ExpansionFilter::put(SymbolicState* state) {
    if (reductionLevel == 0) return sink->put(state);
    PooledStateGuard owned(state);
    // The clone is the root of the local search, and the original is passed on last.
    transitionFilter->put(state->clone());
    SymbolicStateReference* reference = nullptr;
    while (passedWaitingList->get(reference)) {
        PooledStateGuard next(SymbolicState::create(state->getSystem()));
        reference->retrieve(next.get());
        // The list is asked to remove the retrieved state, so that it is not kept as passed.
        reference->release(true);
        transitionFilter->put(next.keep());
    }
    return sink->put(owned.keep());
}

bool ExpansionFilter::forwardUnstored(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    // The edge array ends at a null pointer; each edge moves its process to the edge's target.
    for (Edge* const* edge = pair->second.get(); *edge != nullptr; ++edge) {
        state->setLocation((*edge)->getProcess()->index, (*edge)->target);
    }
    // The successor filter's rule: at level 1 only committed successors go
    // unstored, at the higher levels any.
    if (reductionLevel == 1 && !state->isCommitted()) return false;
    // A successor that fails bypassesLoopEntries for the pair's edges is dropped as well.
    if (!state->bypassesLoopEntries(pair->second)) return false;
    owned.keep();
    return successorFilter->put(pair);
}

pipeline::Connectable* createExpansionFilter(ComponentRegistry& registry) {
    return new ExpansionFilter(registry);
}
