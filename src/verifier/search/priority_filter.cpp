/*
 * Collects the transitions of one state, orders them by priority, and forwards only those that no
 * earlier group outranks. put buffers each transition until the closing pair arrives. rank then
 * computes each candidate's channel priority and its sorted process priorities, insertionSort
 * orders the candidates with hasPriorityOver, and emitUntimed or emitTimed sends copies of the
 * state to the sink. The timed path emits one pair per DBM of the zone. It stops when a cached
 * negated clock guard of the group just emitted evaluates to 0 on the state.
 */
#include "verifier/search/priority_filter.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "dbm/fed.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/edge.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"

namespace {

// Sorts [first, last) as the standard library sorts a short range: an
// element less than the first goes to the front, any other moves left past
// the elements it is less than. The walk left stops at the first element at
// the latest, so any relation is safe.
template <typename T, typename Less>
void insertionSort(T* first, T* last, Less less) {
    if (first == last) return;
    for (T* next = first + 1; next != last; ++next) {
        T value = std::move(*next);
        if (less(value, *first)) {
            std::move_backward(first, next, next + 1);
            *first = std::move(value);
        } else {
            T* hole = next;
            while (less(value, *(hole - 1))) {
                *hole = std::move(*(hole - 1));
                --hole;
            }
            *hole = std::move(value);
        }
    }
}

}  // namespace

void PriorityFilter::setProperty(const char* key, void* value) {
    // Keys are compared by pointer, so only the shared keys constant matches. A new system also
    // empties the cache of negated guards.
    if (key == pipeline::keys::system) {
        defaultPriority = static_cast<const System*>(value)->defaultPriority;
        negatedGuards.clear();
    }
}

void PriorityFilter::start() {
    transitions.clear();
    levels.clear();
    pending.clear();
    negatedGuards.clear();
}

bool PriorityFilter::put(TransitionPair* pair) {
    // A pair with edges is only buffered, interned so the filter may keep it past this call. The
    // closing pair, with an empty edge array, triggers ranking and emission.
    if (pair->second[0] != nullptr) {
        transitions.push_back({ConstEdgeArray::intern(pair->second.get()), 0, 0, 0});
        return true;
    }
    // owned.keep() is never called here, so the closing state itself is not passed on; the emitted
    // pairs carry copies.
    const PooledStateGuard owned(pair->first);
    SymbolicState* state = owned.get();
    try {
        if (!transitions.empty()) {
            rank(state);
            insertionSort(
                transitions.data(), transitions.data() + transitions.size(),
                [this](const Candidate& a, const Candidate& b) { return hasPriorityOver(a, b); });
            // With no clock besides the reference one, only the top group is sent: the candidates
            // the first one does not outrank.
            if (state->zone.getDimension() <= 1) {
                emitUntimed(state);
            } else {
                emitTimed(state);
            }
        }
    } catch (...) {
        // Both buffers are emptied before rethrowing, so the next state does not see this state's
        // transitions or restrictions.
        transitions.clear();
        pending.clear();
        throw;
    }
    transitions.clear();
    return true;
}

bool PriorityFilter::hasPriorityOver(const Candidate& a, const Candidate& b) const {
    // An edge array never outranks itself, which keeps the relation irreflexive for the sort.
    if (a.edges.get() == b.edges.get()) return false;
    // Channel priority decides first; only on a tie are the process priority lists compared,
    // highest first. Example: levels {3, 1} against {3, 0} first differ at index 1, so the first
    // outranks. When one list is a prefix of the other, neither outranks.
    if (a.channelPriority != b.channelPriority) return a.channelPriority > b.channelPriority;
    const uint32_t shorter = std::min(a.levelCount, b.levelCount);
    const int32_t* levelsOfA = levels.data() + a.firstLevel;
    const int32_t* levelsOfB = levels.data() + b.firstLevel;
    for (uint32_t k = 0; k < shorter; ++k) {
        if (levelsOfA[k] != levelsOfB[k]) return levelsOfA[k] > levelsOfB[k];
    }
    return false;
}

void PriorityFilter::rank(SymbolicState* state) {
    levels.clear();
    for (Candidate& candidate : transitions) {
        const int32_t sync = candidate.edges[0]->getSync()->evaluate(state);
        // A sync value of 0 takes the system's default priority; any other value selects that
        // channel's priority.
        candidate.channelPriority = sync == 0 ? defaultPriority : channelOf(sync).priority;
        candidate.firstLevel = static_cast<uint32_t>(levels.size());
        for (Edge* const* edge = candidate.edges.get(); *edge != nullptr; ++edge) {
            levels.push_back((*edge)->getProcess()->priority);
        }
        // Each candidate's levels are its own slice of the shared vector, sorted in descending
        // order so the highest priorities are compared first.
        std::sort(levels.begin() + candidate.firstLevel, levels.end(), std::greater<>());
        candidate.levelCount = static_cast<uint32_t>(levels.size()) - candidate.firstLevel;
    }
}

void PriorityFilter::emitUntimed(SymbolicState* state) {
    const Candidate& first = transitions.front();
    for (const Candidate& candidate : transitions) {
        // Stops at the first candidate the head outranks; later candidates are not sent even if
        // the head does not outrank them.
        if (hasPriorityOver(first, candidate)) break;
        TransitionPair emitted(state->clone(), candidate.edges);
        sink->put(&emitted);
    }
}

void PriorityFilter::emitTimed(SymbolicState* state) {
    pending.clear();
    size_t next = 0;
    while (next < transitions.size()) {
        for (const ExpressionRef& restriction : pending) {
            // The restrictions come from the group emitted last; if any of them evaluates to 0 on
            // the state, no lower group is emitted.
            if (restriction->evaluate(state) == 0) {
                pending.clear();
                return;
            }
        }
        pending.clear();
        const Candidate& first = transitions[next];
        // A group is the run of candidates that its first member does not outrank. Each candidate
        // in it gets one pair per DBM of the state's federation, each a discrete copy holding just
        // that DBM.
        do {
            const Candidate& candidate = transitions[next];
            pending.push_back(notEnabled(candidate.edges));
            for (const dbm::dbm_t& zone : state->zone) {
                PooledStateGuard copy(state->cloneDiscrete());
                copy.get()->zone.assignZone(zone);
                TransitionPair emitted(copy.keep(), candidate.edges);
                sink->put(&emitted);
            }
            ++next;
        } while (next < transitions.size() && !hasPriorityOver(first, transitions[next]));
    }
    pending.clear();
}

const ExpressionRef& PriorityFilter::notEnabled(ConstEdgeArray edges) {
    // The cache is keyed by the edge array pointer and emptied by start and by a new system.
    const auto known = negatedGuards.find(edges.get());
    if (known != negatedGuards.end()) return known->second;
    ExpressionRef disjunction;
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) {
        ExpressionRef negation = (*edge)->getClockGuard()->negate();
        disjunction = disjunction ? ExpressionRef(new OrExpr(disjunction, std::move(negation)))
                                  : std::move(negation);
    }
    return negatedGuards.emplace(edges.get(), std::move(disjunction)).first->second;
}

pipeline::Connectable* createPriorityFilter() {
    return new PriorityFilter();
}
