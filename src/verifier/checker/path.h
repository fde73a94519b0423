// Path: one step of a concrete trace: the transition that led into it (the
// empty edge array for the first step), the symbolic state reached, which
// the step owns and gives back to its pool when it goes, a counted link to
// the step before and, once linkForward ran, a plain link to the step after.
// Chains share their prefixes; a step lives as long as a step after it does.
// Each step holds the state's System, so that its pool and the interned
// edge arrays of the steps outlive any configuration or model checker; the
// System goes after the last step of it.
// Once the configuration of its System is not the current one
// (processConfiguration().currentSystem, process_configuration.h), being
// gone or replaced by another, a kept chain still reads its steps, states,
// edges and delays, and its states are written, printed and cloned as
// before (symbolic_state.h). refinePath and concretisePath refuse it with
// Bug. Anything else that runs the model's code or the cost hook
// (System::applyUpdates, stepBack, getInitialState, a state's invariants,
// urgency and costs, relation with a cost hook) needs its configuration to
// be the current one.
// The delay, 0 until the chain is made concrete (path_concretisation.h), is
// the time spent in the step's state before the transition to the next step
// (for the last step: before the end).
#pragma once

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/edge_array.h"

class SymbolicState;
class System;

class Path : public base::Object {
public:
    Path(base::Ref<Path> prev, ConstEdgeArray edges, SymbolicState* state);
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;
    // Drops a long chain step by step, without recursion.
    ~Path() override;

    // Sets the next links from last back to the first step and answers the
    // first step (last itself when it has no predecessor).
    static Path* linkForward(Path* last);

    Path* getPrev() const { return prev.get(); }
    Path* getNext() const { return next; }
    ConstEdgeArray getEdges() const { return edges; }
    SymbolicState* getState() const { return state; }
    double getDelay() const { return delay; }
    void setDelay(double delay) { this->delay = delay; }

private:
    base::Ref<Path> prev;
    Path* next = nullptr;
    const ConstEdgeArray edges;
    SymbolicState* const state;
    // Counted: the state's pool, and the transition's edges, go with it.
    const base::Ref<System> system;
    double delay = 0.0;
};

using PathRef = base::Ref<Path>;

// Bug with the message unless the state of every step from last back to the
// first belongs to the System of the current configuration.
void requireCurrentConfiguration(const Path* last, const char* message);
