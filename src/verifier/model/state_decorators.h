// State decorators: PublicState views that wrap another state and answer
// some operations themselves, so that guards, invariants and updates can run
// without changing the state they read.
//
//   StateDecorator            forwards everything (a base for exchangeable
//                             views)
//   ConstStateDecorator       hides the state: no variables, no symbolic
//                             state; constraints answer true and resets are
//                             ignored; locations and trace index forwarded
//   SimulatingStateDecorator  a const view whose variables are scratch copies
//                             of the state's, so updates change only the
//                             copies
//   StepBackRecorder          a simulating view that records every clock
//                             constraint and every clock reset, in order
//   ResetIndicator            a simulating view that writes each reset value
//                             at its clock's index of the creator's array
//   ConstraintRecorder        a const view over the state's own variables
//                             that appends every clock constraint to the
//                             creator's vector and ignores resets
//
// Recorders answer true to constrain: an expression's answer on them says
// nothing about emptiness, and a conjunction goes on to record all its parts.
// No decorator owns or changes the state it wraps. The creator of a
// simulating view provides scratch arrays at least as long as the state's
// integer and meta vectors, and a ResetIndicator's array has an entry per
// clock; all of them outlive the view. Only StateDecorator answers a
// symbolic state: an OrExpr of two clock conditions cannot run on the
// others, and the byte code's zone test answers 1 on them.
#pragma once

#include <cstdint>
#include <vector>

#include "dbm/bound.h"
#include "verifier/model/public_state.h"

class Edge;

class StateDecorator : public PublicState {
public:
    int32_t* getIntegers() override;
    int32_t* getMetas() override;
    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override;
    void resetClock(int32_t clock, int32_t value) override;
    Location* getLocation(int32_t process) override;
    SymbolicState* getSymbolicState() override;
    int32_t getTraceIndex() override;

protected:
    explicit StateDecorator(PublicState* state) : wrapped(state) {}

    PublicState* wrapped;
};

class ConstStateDecorator : public PublicState {
public:
    int32_t* getIntegers() override { return nullptr; }
    int32_t* getMetas() override { return nullptr; }
    bool constrain(const dbm::clock_constraint_t*, int32_t) override { return true; }
    void resetClock(int32_t, int32_t) override {}
    Location* getLocation(int32_t process) override;
    SymbolicState* getSymbolicState() override { return nullptr; }
    int32_t getTraceIndex() override;

protected:
    explicit ConstStateDecorator(PublicState* state) : wrapped(state) {}

    PublicState* wrapped;
};

class SimulatingStateDecorator : public ConstStateDecorator {
public:
    // Copies the state's integer and meta values into the two arrays.
    SimulatingStateDecorator(SymbolicState* state, int32_t* integers, int32_t* metas);

    int32_t* getIntegers() override { return integers; }
    int32_t* getMetas() override { return metas; }

private:
    int32_t* integers;
    int32_t* metas;
};

struct ClockReset {
    int32_t clock;
    int32_t value;
};

class StepBackRecorder : public SimulatingStateDecorator {
public:
    using SimulatingStateDecorator::SimulatingStateDecorator;

    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override;
    void resetClock(int32_t clock, int32_t value) override;

    const std::vector<dbm::clock_constraint_t>& getConstraints() const { return constraints; }
    const std::vector<ClockReset>& getResets() const { return resets; }

private:
    std::vector<dbm::clock_constraint_t> constraints;
    std::vector<ClockReset> resets;
};

class ResetIndicator : public SimulatingStateDecorator {
public:
    ResetIndicator(SymbolicState* state, int32_t* integers, int32_t* metas, double* resetValues);

    void resetClock(int32_t clock, int32_t value) override;

private:
    double* resetValues;
};

class ConstraintRecorder : public ConstStateDecorator {
public:
    // Takes the state's own variable arrays: updates evaluated on the
    // recorder change the state's variables.
    ConstraintRecorder(PublicState* state, std::vector<dbm::clock_constraint_t>& constraints);

    int32_t* getIntegers() override { return integers; }
    int32_t* getMetas() override { return metas; }
    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override;

private:
    int32_t* integers;
    int32_t* metas;
    std::vector<dbm::clock_constraint_t>& constraints;
};

// Evaluate, on a recording view, the invariants of the state's current
// locations in process order (locations without one are skipped), or the
// clock guards of a null-terminated edge array in array order.
void recordInvariants(const SymbolicState& state, PublicState* recorder);
void recordClockGuards(Edge* const* edges, PublicState* recorder);

// The same on a ConstraintRecorder: the clock constraints are appended to
// the vector. The state is not changed.
void collectInvariantConstraints(SymbolicState* state,
                                 std::vector<dbm::clock_constraint_t>& constraints);
void collectGuardConstraints(SymbolicState* state, Edge* const* edges,
                             std::vector<dbm::clock_constraint_t>& constraints);
