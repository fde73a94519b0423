// System: one compiled model, counted. It owns the processes (in index
// order), the table of every location, the update expressions run before and
// after every transition, the priority data, the progress measures, and the
// pool of symbolic states (state_pool.h). Once analysed, the model is
// read-only except for the pool. The interned edge arrays of its edges
// (edge_array.h) go with it. The analysis also copies into the System what
// its states are made of and named by, from the process-wide tables: its
// states outlive the configuration that filled those tables (a later one
// refills them), and are sized, initialised, read, written and printed by
// their own System's copy all the same. Its code does not go with the copy:
// it checks ranges against the tables as they stand.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/expression.h"
#include "verifier/model/location_table.h"
#include "verifier/model/model_element.h"
#include "verifier/model/process.h"
#include "verifier/model/state_pool.h"
#include "verifier/model/variable_info.h"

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

    // locationCount: the exact number of locations, at most 65535, else
    // RuntimeError "Cannot handle systems with more than 65535 locations".
    explicit System(uint32_t locationCount);
    // Every state made for the System must be back in its pool by now
    // (pipelines, stores and traces that hold states go first).
    ~System() override;

    // Sets the process's index to its position.
    void addProcess(base::Ref<Process> process);
    const std::vector<base::Ref<Process>>& getProcesses() const { return processes; }
    uint32_t getProcessCount() const { return static_cast<uint32_t>(processes.size()); }
    LocationTable& getLocations() { return locations; }
    const LocationTable& getLocations() const { return locations; }

    // Updates added to one chain run in the order they were added.
    void addBeforeUpdate(ExpressionRef update);
    void addAfterUpdate(ExpressionRef update);
    // Run on the initial state before its invariants; none by default.
    void setInitialUpdate(ExpressionRef update);

    // An owned state from the pool: every process initial, all clocks 0, the
    // initial values of the state layout, the initial update run and the
    // invariants applied.
    // Throws InitialStateUndefinedException when an invariant gives 0;
    // evaluation errors (CannotEvaluateExpression) pass. On every exceptional
    // exit the state goes back to the pool.
    SymbolicState* getInitialState();
    // Runs the before-update, each edge's update in array order, then the
    // after-update, on any view of a state. edges: null-terminated, one edge
    // per process taking part. Evaluation errors (CannotEvaluateExpression)
    // pass; nothing else comes out (any other exception ends the process).
    void applyUpdates(PublicState* state, Edge* const* edges);
    // Restricts zone, valuations after the transition of the edges from the
    // source state, to the valuations of the source from which it leads into
    // zone: the transition's resets are undone (x = v, then x free, for the
    // last reset of each clock), then the source locations' invariants and
    // the edges' clock guards are applied. The updates run on a
    // ResetIndicator (state_decorators.h), which notes the resets instead of
    // applying them; the invariants and guards on a pooled copy of the source
    // holding the zone, so that disjunctions of clock conditions are exact. The
    // source is not changed. Errors as applyUpdates; an empty result is no
    // failure. A zone that would need a clock bound out of range fails with
    // clockBoundOutOfRange at the condition's position; so does undoing a
    // reset out of range, or one that puts such a bound into the zone, at no
    // position.
    void stepBack(SymbolicState* source, Edge* const* edges, dbm::fed_t& zone);

    // Adds the meta "#depth" (in [0, 2147483647], initially 0) and its
    // increment after every other update, unless "#depth" exists. Before any
    // state is made.
    void addDepthCounter();
    // Analyses every process (process.h) and records the state layout from
    // the tables as they stand; exactly once (the analysis appends), when the
    // model is complete, "#tau" and "#depth" included, and before any state
    // is made.
    void analyse();

    // The System's own copy of the tables its states are made of.
    struct StateLayout {
        // Their count is the zone dimension (reference clock included).
        std::vector<ClockInfo> clocks;
        VariableInfoTable integers;
        VariableInfoTable metas;
        // The index of "#tau", -1 when the model has none.
        int32_t hiddenClock = -1;
    };
    // The layout analyse recorded; Bug for a System never analysed.
    const StateLayout& getStateLayout() const;
    // Visits each process's locations and edges, then the process, and last
    // the system.
    void accept(ModelVisitor* visitor) override;

    StatePool& getStatePool() { return statePool; }
    // States waiting in the pool.
    uint32_t pooledStateCount() const { return statePool.pooledCount(); }

    bool hasPriorities = false;
    // The level of transitions without synchronisation, when hasPriorities.
    int32_t defaultPriority = 0;
    // In declaration order; appended by the compiler.
    std::vector<ProgressMeasure> progressMeasures;

private:
    std::vector<base::Ref<Process>> processes;
    LocationTable locations;
    ExpressionRef beforeUpdate;
    ExpressionRef afterUpdate;
    ExpressionRef initialUpdate;
    StatePool statePool;
    std::optional<StateLayout> stateLayout;
};

// "The system has n processes.\n\n" and every process; a debugging aid.
std::ostream& operator<<(std::ostream& out, const System& system);
