/*
 * Replays a symbolic trace through the successor and delay stages and keeps the frontier as Path
 * steps. followTrace links successor into delay, and delay into a callback that appends a Path
 * whose parent is the frontier's front step. Each round pushes a null marker and expands every
 * step before it with the current transition. It then pops the marker and prunes included states.
 * buildPath runs followTrace on an empty list and picks a final step, by the goal when there is
 * one.
 */
#include "verifier/checker/trace_generation.h"

#include <iostream>

#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/filter.h"
#include "verifier/pipeline/keys.h"
#include "verifier/pipeline/transition_pair.h"

namespace {

using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

// Drops every step whose state another step's includes.
void removeIncluded(std::list<PathRef>& frontier) {
    for (auto i = frontier.begin(); i != frontier.end();) {
        bool removeI = false;
        for (auto j = std::next(i); j != frontier.end();) {
            const dbm::relation_t relation = (*i)->getState()->relation((*j)->getState());
            // j's state lies inside i's, or equals it, so j is dropped. Of two equal states the
            // later one goes.
            if (relation == dbm::Superset || relation == dbm::Equal) {
                j = frontier.erase(j);
            } else if (relation == dbm::Subset) {
                // i's state lies inside j's, so i is dropped and its remaining comparisons are not
                // needed.
                removeI = true;
                break;
            } else {
                ++j;
            }
        }
        // erase answers the next position, so removing i does not skip a step.
        i = removeI ? frontier.erase(i) : std::next(i);
    }
}

}  // namespace

void followTrace(ComponentRegistry& registry, SymbolicState* start, const TraceRef& trace,
                 std::list<PathRef>& frontier) {
    pipeline::ConnectableCollection stages;
    auto* delay = createStage<PairFilter>(registry, pipeline::names::delayFilter, stages);
    auto* successor = createStage<PairFilter>(registry, pipeline::names::successorFilter, stages);
    if (delay == nullptr || successor == nullptr) {
        throw Bug("Trace generation lacks the successor or the delay stage");
    }
    // The stages receive the start state's System before they are started.
    stages.setProperty(pipeline::keys::system, start->getSystem());
    stages.start();
    successor->connect(delay);
    // The step being expanded is at the front of the frontier.
    delay->connect([&frontier](TransitionPair* pair) {
        frontier.push_back(PathRef(new Path(frontier.front(), pair->second, pair->first)));
        return true;
    });

    // A null marker ends the steps of the previous round.
    frontier.push_back(nullptr);
    // The start state goes through delay alone, with no edges. On an empty list the callback's
    // front is the null marker, so the first steps get a null parent, and the marker is popped
    // afterwards.
    TransitionPair first(start->clone(), ConstEdgeArray::empty);
    delay->put(&first);
    frontier.pop_front();
    for (trace->reset(); !trace->atEnd(); trace->next()) {
        frontier.push_back(nullptr);
        // The callback appends successors after the marker with the front step as their parent.
        // The step is popped only after its put, so it is still at the front while that happens.
        while (frontier.front() != nullptr) {
            TransitionPair step(frontier.front()->getState()->clone(), trace->current());
            successor->put(&step);
            frontier.pop_front();
        }
        frontier.pop_front();
        // Pruning runs once per transition, after all of that round's successors are in.
        removeIncluded(frontier);
        if (frontier.empty()) {
            std::cout << '\n' << std::flush;
            throw Bug("Cannot generate the trace");
        }
    }
    stages.finish();
}

PathRef buildPath(ComponentRegistry& registry, SymbolicState* start, const TraceRef& trace,
                  const ExpressionRef& goal) {
    std::list<PathRef> frontier;
    followTrace(registry, start, trace, frontier);
    // Without a goal, the answer is the first surviving step, or null when the frontier is empty.
    if (goal == nullptr) return frontier.empty() ? nullptr : frontier.front();
    for (const PathRef& step : frontier) {
        // The goal is evaluated on a clone, so the frontier's state is not touched.
        const PooledStateGuard copy(step->getState()->clone());
        if (goal->evaluate(copy.get()) != 0) return step;
    }
    return nullptr;
}
