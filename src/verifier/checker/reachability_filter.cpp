/*
 * Runs a reachability search over stages taken from the registry. setProperty acts on a few keys
 * itself and forwards every key to all stages. start needs the list factory sent before it and
 * wires the stages into a loop through the passed/waiting list. Each put rechecks the stored
 * states, then seeds the list with the start state and drains its waiting part into the head.
 */
#include "verifier/checker/reachability_filter.h"

#include <initializer_list>
#include <memory>

#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/expansion_filter.h"

namespace {

// Connects the present stages of a chain one after the other; answers the
// last present one, or from when none is.
template <typename T>
pipeline::Generator<T>* chain(pipeline::Generator<T>* from,
                              std::initializer_list<pipeline::Filter<T, T>*> stages) {
    // Null entries are skipped, so absent or switched-off stages leave no gap in the chain.
    for (pipeline::Filter<T, T>* stage : stages) {
        if (stage == nullptr) continue;
        from->connect(stage);
        from = stage;
    }
    return from;
}

}  // namespace

ReachabilityFilter::ReachabilityFilter(ComponentRegistry& registry) {
    namespace names = pipeline::names;
    extrapolation = createStage<PairFilter>(registry, names::extrapolationFilter, components);
    expansion = new ExpansionFilter(registry);
    components.add(expansion);
    delay = createStage<PairFilter>(registry, names::delayFilter, components);
    query = createStage<StateFilter>(registry, names::queryFilter, components);
    successor = createStage<PairFilter>(registry, names::successorFilter, components);
    transition = createStage<pipeline::Filter<SymbolicState, TransitionPair>>(
        registry, names::transitionFilter, components);
    progress = createStage<StateFilter>(registry, names::progressFilter, components);
    traceStore = createStage<PairFilter>(registry, names::traceStoreFilter, components);
    stateConverter = new SuccessorToSymbolicStateFilter();
    components.add(stateConverter);
    sorting = createStage<SortingFilter>(registry, names::sortingFilter, components);
    copy = createStage<PairFilter>(registry, names::copyFilter, components);
    symmetry = createStage<PairFilter>(registry, names::symmetryFilter, components);
    // Built even without a sorting stage, since start always links it to the transition stage.
    observableHead = new pipeline::ObservableFilter<SymbolicState>(sorting);
    components.add(observableHead);
}

void ReachabilityFilter::setProperty(const char* key, void* value) {
    namespace keys = pipeline::keys;
    if (key == keys::stop) {
        stop = true;
    } else if (key == keys::silent) {
        silent = *static_cast<const bool*>(value);
    } else if (key == keys::system) {
        system.reset(static_cast<System*>(value));
    } else if (key == keys::pwListFactory) {
        // Only the first factory makes a list; later ones are passed on but build nothing.
        if (list == nullptr) {
            list = reinterpret_cast<PassedWaitingListFactory>(value)();
            components.add(list);
            // Sending the new list under its own key hands it to every stage before the factory
            // key follows.
            setProperty(keys::pwList, list);
        }
    } else if (key == keys::traceStore) {
        traceWanted = value != nullptr;
    }
    components.setProperty(key, value);
}

void ReachabilityFilter::start() {
    if (sorting != nullptr) {
        head = observableHead;
    } else {
        // Without sorting, the loop starts at the progress stage, or straight at transition when
        // silent.
        head = silent ? static_cast<pipeline::Sink<SymbolicState>*>(transition) : progress;
    }
    if (transition == nullptr || delay == nullptr || list == nullptr || head == nullptr) {
        throw Bug("The reachability filter lacks a stage");
    }
    // The observable head feeds progress, when not silent, then transition, whichever stage is the
    // head.
    chain<SymbolicState>(observableHead, {silent ? nullptr : progress})->connect(transition);
    pipeline::Generator<TransitionPair>* last = chain<TransitionPair>(
        transition, {copy, successor, sorting, traceWanted ? traceStore : nullptr, delay, symmetry,
                     extrapolation});
    last->connect(list);
    list->connect(stateConverter);
    chain<SymbolicState>(stateConverter, {query})->connect(sink);
    chain<SymbolicState>(expansion, {query})->connect(sink);
    components.start();
}

bool ReachabilityFilter::recheckStored() {
    const std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list->enumerate());
    if (stored == nullptr) return true;
    SymbolicStateReference* reference = nullptr;
    while (!stop && stored->get(reference)) {
        PooledStateGuard fresh(SymbolicState::create(system.get()));
        reference->retrieve(fresh.get());
        // False here, where put passes true for unmarked states, so rechecked states stay stored.
        reference->release(false);
        expansion->put(fresh.keep());
    }
    return !stop;
}

bool ReachabilityFilter::put(SymbolicState* state) {
    stop = false;
    if (!recheckStored()) return true;

    // A clone, since the caller keeps the state; the empty edge array marks that no transition led
    // here.
    TransitionPair start(state->clone(), ConstEdgeArray::empty);
    // Marked must-store, so the start state stays in the store after it leaves the waiting part.
    start.first->mustStore = 1;
    delay->put(&start);

    SymbolicStateReference* reference = nullptr;
    // A sink's stop ends the loop before the next waiting state; the states left wait for the next
    // put.
    while (!stop && list->get(reference)) {
        PooledStateGuard fresh(SymbolicState::create(system.get()));
        reference->retrieve(fresh.get());
        reference->release(fresh.get()->mustStore == 0);
        head->put(fresh.keep());
    }
    return true;
}
