/*
 * Implements the forwarding and recording views. StateDecorator passes every call to the wrapped
 * view, while the const views forward only locations and trace index. The recorders append
 * constraints while answering true. The collect functions build a ConstraintRecorder for one pass
 * and append to the caller's vector without clearing it.
 */
#include "verifier/model/state_decorators.h"

#include <algorithm>

#include "verifier/model/edge.h"
#include "verifier/model/location.h"
#include "verifier/model/symbolic_state.h"

namespace {

// Appends all count constraints in order; a count of zero appends nothing, and the answer is true
// regardless.
bool record(std::vector<dbm::clock_constraint_t>& recorded,
            const dbm::clock_constraint_t* constraints, int32_t count) {
    recorded.insert(recorded.end(), constraints, constraints + count);
    return true;
}

}  // namespace

int32_t* StateDecorator::getIntegers() {
    return wrapped->getIntegers();
}

int32_t* StateDecorator::getMetas() {
    return wrapped->getMetas();
}

bool StateDecorator::constrain(const dbm::clock_constraint_t* constraints, int32_t count) {
    return wrapped->constrain(constraints, count);
}

void StateDecorator::resetClock(int32_t clock, int32_t value) {
    wrapped->resetClock(clock, value);
}

Location* StateDecorator::getLocation(int32_t process) {
    return wrapped->getLocation(process);
}

SymbolicState* StateDecorator::getSymbolicState() {
    return wrapped->getSymbolicState();
}

int32_t StateDecorator::getTraceIndex() {
    return wrapped->getTraceIndex();
}

Location* ConstStateDecorator::getLocation(int32_t process) {
    return wrapped->getLocation(process);
}

int32_t ConstStateDecorator::getTraceIndex() {
    return wrapped->getTraceIndex();
}

SimulatingStateDecorator::SimulatingStateDecorator(SymbolicState* state, int32_t* integers,
                                                   int32_t* metas)
    : ConstStateDecorator(state), integers(integers), metas(metas) {
    // The copies are taken once, at construction; values written to the state afterwards are not
    // seen through the view.
    std::copy_n(state->integers.data(), state->integers.size(), integers);
    std::copy_n(state->metas.data(), state->metas.size(), metas);
}

bool StepBackRecorder::constrain(const dbm::clock_constraint_t* constraints, int32_t count) {
    return record(this->constraints, constraints, count);
}

void StepBackRecorder::resetClock(int32_t clock, int32_t value) {
    // Resets are kept in call order, duplicates included, so resetting one clock twice gives two
    // entries.
    resets.push_back({clock, value});
}

ResetIndicator::ResetIndicator(SymbolicState* state, int32_t* integers, int32_t* metas,
                               double* resetValues)
    : SimulatingStateDecorator(state, integers, metas), resetValues(resetValues) {}

void ResetIndicator::resetClock(int32_t clock, int32_t value) {
    // The int value is stored into the double array, and a later reset of the same clock
    // overwrites it.
    resetValues[clock] = value;
}

// The wrapped state's variable arrays are fetched once, here, not on each call.
ConstraintRecorder::ConstraintRecorder(PublicState* state,
                                       std::vector<dbm::clock_constraint_t>& constraints)
    : ConstStateDecorator(state),
      integers(state->getIntegers()),
      metas(state->getMetas()),
      constraints(constraints) {}

bool ConstraintRecorder::constrain(const dbm::clock_constraint_t* constraints, int32_t count) {
    return record(this->constraints, constraints, count);
}

void recordInvariants(const SymbolicState& state, PublicState* recorder) {
    for (uint32_t process = 0; process < state.getProcessCount(); ++process) {
        const ExpressionRef& invariant =
            state.location(static_cast<int32_t>(process))->getInvariant();
        // The evaluation's answer is discarded; only the constraints the recorder collects matter.
        if (invariant) invariant->evaluate(recorder);
    }
}

void recordClockGuards(Edge* const* edges, PublicState* recorder) {
    // An array holding only the terminating null pointer evaluates nothing.
    for (Edge* const* edge = edges; *edge != nullptr; ++edge) (*edge)->evaluateClockGuard(recorder);
}

void collectInvariantConstraints(SymbolicState* state,
                                 std::vector<dbm::clock_constraint_t>& constraints) {
    // The recorder lives only for this call, and its constraints go after any already in the
    // caller's vector.
    ConstraintRecorder recorder(state, constraints);
    recordInvariants(*state, &recorder);
}

void collectGuardConstraints(SymbolicState* state, Edge* const* edges,
                             std::vector<dbm::clock_constraint_t>& constraints) {
    ConstraintRecorder recorder(state, constraints);
    recordClockGuards(edges, &recorder);
}
