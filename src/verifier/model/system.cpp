/*
 * Builds and runs one compiled model: it numbers processes as they are added, chains before and
 * after updates, makes the initial state from the pool, runs updates around transitions and
 * records the state layout during analysis. getInitialState needs analyse first, because creating
 * a state and reading the layout throw Bug before it. The destructor tears parts down in the order
 * its comment gives.
 */
#include "verifier/model/system.h"

#include <algorithm>
#include <climits>
#include <ostream>
#include <utility>

#include "verifier/model/clock_info.h"
#include "verifier/model/edge.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable_info.h"

namespace {

// Appends the update to a chain that runs its members in the order added.
void join(ExpressionRef& chain, ExpressionRef update) {
    // The first update becomes the chain itself; adding b and then c to a gives Comma(Comma(a, b),
    // c), which evaluates a, b, c in that order.
    if (!chain) {
        chain = std::move(update);
    } else {
        chain = ExpressionRef(new CommaExpression(chain, std::move(update)));
    }
}

}  // namespace

System::System(uint32_t locationCount) : locations(locationCount) {}

// The interned transitions of the edges go first: nothing may use them once
// the model goes, and a long session must not keep them. The pooled states
// go next, as they point into the location table. The processes go last, so
// that no edge held by a location outlives the process it points to.
System::~System() {
    std::vector<Edge*> edges;
    for (const base::Ref<Process>& process : processes) {
        for (const base::Ref<Edge>& edge : process->getEdges()) edges.push_back(edge.get());
    }
    // The edge pointers are sorted by address before they are handed to releaseInterned.
    std::sort(edges.begin(), edges.end());
    ConstEdgeArray::releaseInterned(edges);
    statePool.clear();
    initialUpdate = nullptr;
    locations.clear();
    progressMeasures.clear();
    afterUpdate = nullptr;
    beforeUpdate = nullptr;
    processes.clear();
}

void System::addProcess(base::Ref<Process> process) {
    // The index is set before the push, so it equals the process's position in the vector.
    process->index = static_cast<int32_t>(processes.size());
    processes.push_back(std::move(process));
}

void System::addBeforeUpdate(ExpressionRef update) {
    join(beforeUpdate, std::move(update));
}

void System::addAfterUpdate(ExpressionRef update) {
    join(afterUpdate, std::move(update));
}

void System::setInitialUpdate(ExpressionRef update) {
    initialUpdate = std::move(update);
}

SymbolicState* System::getInitialState() {
    // The guard gives the state back to the pool on any exceptional exit; keep hands it to the
    // caller at the end.
    PooledStateGuard state(SymbolicState::create(this));
    SymbolicState* initial = state.get();
    for (const base::Ref<Process>& process : processes) {
        initial->setLocation(process->index, process->initialLocation);
    }
    // A pooled state may hold anything, so locations, zone, integers and metas are all set here.
    initial->zone.setZero();
    const StateLayout& layout = getStateLayout();
    initial->integers.initialise(layout.integers);
    initial->metas.initialise(layout.metas);
    // The initial update runs before the invariants, so they see its effects.
    if (initialUpdate) initialUpdate->evaluate(initial);
    if (!initial->applyInvariants()) throw InitialStateUndefinedException();
    return state.keep();
}

void System::applyUpdates(PublicState* state, Edge* const* edges) {
    lettingOnlyEvaluationErrorsOut([&] {
        if (beforeUpdate) beforeUpdate->evaluate(state);
        // edges is null-terminated; edges without an update are skipped.
        for (Edge* const* edge = edges; *edge != nullptr; ++edge) {
            if (const ExpressionRef& update = (*edge)->getUpdate()) update->evaluate(state);
        }
        if (afterUpdate) afterUpdate->evaluate(state);
    });
}

void System::addDepthCounter() {
    VariableInfoTable& metas = metaInfoTable();
    // An existing "#depth" leaves the model unchanged, so calling this twice adds no second
    // increment.
    if (metas.find("#depth") != -1) return;
    const int32_t index = metas.add("#depth", 0, INT32_MAX, 0);
    addAfterUpdate(ExpressionRef(new IncrementMeta(index)));
}

void System::analyse() {
    // Processes are analysed before the tables are copied, since the analysis may append to them.
    for (const base::Ref<Process>& process : processes) process->analyse();
    StateLayout layout;
    layout.clocks = clockTable();
    layout.integers = integerInfoTable();
    layout.metas = metaInfoTable();
    layout.hiddenClock = tauClock();
    stateLayout = std::move(layout);
}

const System::StateLayout& System::getStateLayout() const {
    if (!stateLayout) throw Bug("System used before its analysis");
    return *stateLayout;
}

void System::accept(ModelVisitor* visitor) {
    // Processes are visited first and the system last.
    for (const base::Ref<Process>& process : processes) process->accept(visitor);
    visitor->visitSystem(this);
}

std::ostream& operator<<(std::ostream& out, const System& system) {
    out << "The system has " << system.getProcessCount() << " processes.\n\n";
    for (const base::Ref<Process>& process : system.getProcesses()) out << *process;
    return out;
}
