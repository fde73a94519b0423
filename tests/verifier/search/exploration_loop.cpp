/*
 * Runs a whole exploration for tests. StoredStates is a simple passed/waiting list that keeps
 * clones of stored states in a vector and the indices waiting to be explored in a stack.
 * Exploration wires an observable head, the transition filter, a copy or priority filter, the
 * successor filter, an optional sorting filter, the delay filter and any extra stages into the
 * list, and the list's output goes to the Reached sink. run seeds the delay filter with the
 * initial state and then repeatedly takes a state from the list, restores it into a fresh pooled
 * state and puts it into the head. enumeratedStates reads back whatever a list can enumerate.
 */
#include "exploration_loop.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model_fixture.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"
#include "verifier/pipeline/observable_filter.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/priority_filter.h"
#include "verifier/search/random_sorting_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace fixture {

void resetOnEveryRun(Edge* edge, int32_t clock) {
    edge->setUpdate(effect([clock](PublicState* state) {
                        // The update resets the clock to 0 when the edge fires; setResetClocks
                        // also lists the clock among the edge's reset clocks.
                        state->resetClock(clock, 0);
                        return 0;
                    }),
                    "x := 0");
    edge->setResetClocks({}, {clock});
}

StoredStates::~StoredStates() {
    clear();
}

void StoredStates::clear() {
    for (SymbolicState* state : stored) {
        // Slots nulled by release(true) have already been given back, so they are skipped.
        if (state != nullptr) state->release();
    }
    stored.clear();
    waiting.clear();
}

// A linear scan. For example, a stored state with x <= 5 covers a new state at the same locations
// and values with x <= 3, but not one with x <= 7.
bool StoredStates::covers(SymbolicState* state) const {
    for (SymbolicState* kept : stored) {
        if (kept != nullptr && kept->equalDiscrete(*state) &&
            state->zone.isIncludedIn(kept->zone)) {
            return true;
        }
    }
    return false;
}

// A covered state is released by the guard and put answers false. Otherwise a clone is stored and
// queued, and keep lets the original travel on with the pair.
bool StoredStates::put(TransitionPair* pair) {
    PooledStateGuard owned(pair->first);
    if (covers(owned.get())) return false;
    stored.push_back(owned.get()->clone());
    waiting.push_back(stored.size() - 1);
    owned.keep();
    return sink->put(pair);
}

// The last queued index leaves first, so exploration is depth first. current remembers it, and
// this list is the reference, so retrieve and release act on that entry.
bool StoredStates::get(SymbolicStateReference*& reference) {
    if (waiting.empty()) return false;
    current = waiting.back();
    waiting.pop_back();
    reference = this;
    return true;
}

// Stores a clone without queuing it, so the state counts for coverage but is never explored from
// here.
bool StoredStates::add(SymbolicState* state) {
    if (covers(state)) return false;
    stored.push_back(state->clone());
    return true;
}

// Counts only the slots not nulled by release(true), unlike size, which counts waiting indices.
int32_t StoredStates::stateCount() {
    int32_t count = 0;
    for (SymbolicState* state : stored) count += state != nullptr ? 1 : 0;
    return count;
}

void StoredStates::retrieve(SymbolicState* target) {
    target->assign(*stored[current]);
}

// release(false) keeps the clone for later coverage checks; release(true) frees it and nulls its
// slot, so stateCount drops.
void StoredStates::release(bool remove) {
    if (!remove) return;
    stored[current]->release();
    stored[current] = nullptr;
}

// reached is a set, so states with equal locations and integers are recorded once, while passedOn
// counts every pair.
bool Exploration::Reached::put(TransitionPair* pair) {
    if (exploration.recordsReached) {
        const SymbolicState& state = *pair->first;
        const uint32_t* ids = state.getLocationIds();
        const int32_t* values = state.integers.data();
        exploration.reached.insert(
            {{ids, ids + state.getProcessCount()}, {values, values + state.integers.size()}});
    }
    ++exploration.passedOn;
    pair->first->release();
    return true;
}

Exploration::Exploration(System* system, std::vector<PairFilter*> stages, SortingFilter* sorting,
                         PassedWaitingList* list)
    : list(list != nullptr ? list : new StoredStates()),
      system(system),
      statistics(dynamic_cast<StatisticsProvider*>(this->list)),
      reachedSink(*this) {
    auto* observable = new pipeline::ObservableFilter<SymbolicState>(sorting);
    auto* transitions = new TransitionFilter();
    PairFilter* copy = system->hasPriorities ? static_cast<PairFilter*>(new PriorityFilter())
                                             : new LazyCopyFilter();
    auto* successors = new SuccessorFilter();
    delay = new DelayFilter();
    head = observable;
    // Order of the chain after the transition filter: copy, successors, the optional sorting
    // filter, delay, then the extra stages; the last link feeds the list.
    std::vector<PairFilter*> chain = {copy, successors};
    if (sorting != nullptr) chain.push_back(sorting);
    chain.push_back(delay);
    chain.insert(chain.end(), stages.begin(), stages.end());

    collection.add(this->list);
    collection.add(observable);
    collection.add(transitions);
    for (PairFilter* stage : chain) collection.add(stage);
    observable->connect(transitions);
    transitions->connect(copy);
    // Each element feeds the next, so the chain needs at least one element, which copy always
    // provides.
    for (size_t k = 0; k + 1 < chain.size(); ++k) chain[k]->connect(chain[k + 1]);
    chain.back()->connect(this->list);
    this->list->connect(&reachedSink);

    // Defaults to reduction level 1; the options constructor sets it again.
    int32_t reductionLevel = 1;
    collection.setProperty(pipeline::keys::system, system);
    collection.setProperty(pipeline::keys::spaceOpt, &reductionLevel);
}

Exploration::Exploration(System* system, const ExplorationOptions& options)
    : Exploration(system, {}, options.searchOrder == 2 ? new RandomSortingFilter() : nullptr,
                  newPassedWaitingListFor(options.representation, options.searchOrder)) {
    // Keys are reused only in search order 0; the reduction level from the options replaces the 1
    // set by the delegated constructor.
    bool reuseKeys = options.searchOrder == 0;
    int32_t reductionLevel = options.reductionLevel;
    int32_t hashBits = options.hashBits;
    collection.setProperty(pipeline::keys::reuseKeys, &reuseKeys);
    collection.setProperty(pipeline::keys::spaceOpt, &reductionLevel);
    collection.setProperty(pipeline::keys::passedSize, &hashBits);
}

bool Exploration::run(int32_t limit) {
    collection.start();
    SymbolicState* initial = system->getInitialState();
    initial->traceIndex = -1;
    // mustStore 1 keeps the initial state stored after it is explored.
    initial->mustStore = 1;
    TransitionPair first(initial, ConstEdgeArray::empty);
    // The initial state enters at the delay filter, not the head, so it is not treated as a
    // successor of another state.
    delay->put(&first);
    peakStored = storedStates();
    SymbolicStateReference* reference = nullptr;
    while (list->get(reference)) {
        // The limit is checked before each state is taken, and on overflow run returns false
        // without calling finish.
        if (storedStates() > limit) return false;
        PooledStateGuard next(SymbolicState::create(system));
        reference->retrieve(next.get());
        // A state whose mustStore is 0 is removed from storage once taken; the others stay to
        // cover later successors.
        reference->release(next.get()->mustStore == 0);
        ++explored;
        if (visit) visit(next.get());
        // keep gives up the guard's ownership, so the head owns the state.
        head->put(next.keep());
        peakStored = std::max(peakStored, storedStates());
    }
    collection.finish();
    return true;
}

int32_t Exploration::storedStates() const {
    // Statistic 1 is read as the number of stored states for lists that provide statistics.
    return statistics != nullptr ? statistics->getStatistic(1) : list->stateCount();
}

int64_t enumeratedStates(PassedWaitingList& list, System* system) {
    std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list.enumerate());
    if (!stored) return -1;
    PooledStateGuard state(SymbolicState::create(system));
    std::set<std::pair<uint32_t, uint32_t>> seen;
    int64_t count = 0;
    for (SymbolicStateReference* reference = nullptr; stored->get(reference); ++count) {
        reference->retrieve(state.get());
        // States are compared by a pair of hashes, so any two with equal discrete and zone hashes
        // count as one.
        seen.emplace(state.get()->hashDiscrete(), state.get()->zone.hash(0));
    }
    // For example, 4 states read back with only 3 distinct hash pairs gives -2.
    return static_cast<int64_t>(seen.size()) == count ? count : -2;
}

}  // namespace fixture
