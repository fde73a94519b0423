// System: one compiled model, counted. It owns the processes (in index
// order), the table of every location, the update expressions run before and
// after every transition, the priority data, the progress measures, and the
// pool of symbolic states (symbolic_state.h).
//
// The compiler makes it with the exact location count (at most 65535, else
// RuntimeError "Cannot handle systems with more than 65535 locations"),
// fills the location table, adds the processes and update expressions and
// sets the public fields. The model checker then calls addDepthCounter when
// it needs one and analyse exactly once (the analysis appends), before any
// state is made. Afterwards the model is read-only except for the pool.
//
// Updates added to one chain run in the order they were added.
// applyUpdates runs the before-update, each edge's update in array order,
// then the after-update, on any view of a state; getInitialState answers an
// owned state (every process initial, all clocks 0, initial values, the
// initial update, invariants applied) or throws
// InitialStateUndefinedException when an invariant gives 0. Evaluation
// errors (CannotEvaluateExpression) pass to the caller; from applyUpdates
// nothing else comes out (any other exception ends the process). A state
// taken from the pool goes back to it on every exceptional exit.
//
// stepBack goes backwards over a transition: it runs the source's
// invariants, the clock guards and the updates on a StepBackRecorder
// (state_decorators.h), which records constraints and resets instead of
// applying them, and applies what it recorded to the given federation. It
// fails as applyUpdates does; an empty result is no failure.
//
// Teardown order: every state made for a System must be back in its pool
// before the System goes (pipelines, stores and traces that hold states are
// torn down first); the System deletes the pooled states, then drops the
// initial update, the pool, the locations, the progress measures, the
// after- and before-updates, and last the processes.
//
// accept visits each process's locations and edges, then the process, and
// last the system. The printer writes "The system has n processes.\n\n" and
// every process; a debugging aid.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/expression.h"
#include "verifier/model/location_table.h"
#include "verifier/model/model_element.h"
#include "verifier/model/process.h"

namespace dbm {
class fed_t;
}

class Edge;
class PublicState;
class SymbolicState;

class System : public base::Object, public ModelElement {
public:
    struct ProgressMeasure {
        ExpressionRef guard;  // null when the measure has none
        ExpressionRef measure;
    };

    explicit System(uint32_t locationCount);
    ~System() override;

    // Sets the process's index to its position.
    void addProcess(base::Ref<Process> process);
    const std::vector<base::Ref<Process>>& getProcesses() const { return processes; }
    uint32_t getProcessCount() const { return static_cast<uint32_t>(processes.size()); }
    LocationTable& getLocations() { return locations; }
    const LocationTable& getLocations() const { return locations; }

    void addBeforeUpdate(ExpressionRef update);
    void addAfterUpdate(ExpressionRef update);
    // Nothing calls it: the initial update stays null.
    void setInitialUpdate(ExpressionRef update);

    SymbolicState* getInitialState();
    // edges: null-terminated, one edge per process taking part.
    void applyUpdates(PublicState* state, Edge* const* edges);
    // Restricts zone, valuations after the transition of the edges from the
    // source state, to the valuations of the source from which it leads into
    // zone: the transition's resets are undone (last first: x = v, then x
    // free), then the source locations' invariants and the edges' clock
    // guards are applied. The source is not changed. Errors as applyUpdates;
    // a zone that would need a clock bound out of range fails with
    // clockBoundOutOfRange, without a source position, and is left empty.
    void stepBack(SymbolicState* source, Edge* const* edges, dbm::fed_t& zone);

    // Adds the meta "#depth" (in [0, 2147483647], initially 0) and its
    // increment after every other update, unless "#depth" exists.
    void addDepthCounter();
    void analyse();
    void accept(ModelVisitor* visitor) override;

    // States waiting in the pool.
    uint32_t pooledStateCount() const { return static_cast<uint32_t>(pool.size()); }

    bool hasPriorities = false;
    // The level of transitions without synchronisation, when hasPriorities.
    int32_t defaultPriority = 0;

private:
    // The fields are declared in the reverse of the teardown order above,
    // which is why the public progress measures sit among them.
    std::vector<base::Ref<Process>> processes;
    ExpressionRef beforeUpdate;
    ExpressionRef afterUpdate;

public:
    // In declaration order; appended by the compiler.
    std::vector<ProgressMeasure> progressMeasures;

private:
    friend class SymbolicState;

    // The state released last, or a new one.
    SymbolicState* takeState();
    void returnState(SymbolicState* state) noexcept;

    LocationTable locations;
    // Released states, the last released at the back. Its capacity covers
    // every state made, so giving one back never allocates.
    std::vector<SymbolicState*> pool;
    uint32_t madeStates = 0;
    ExpressionRef initialUpdate;
};

std::ostream& operator<<(std::ostream& out, const System& system);
