/*
 * Evaluates the deadlock predicates by feeding the state through the helper and collecting the
 * enabling zones in working. DeadlockExpr starts working at the state's zone and subtracts each
 * enabling zone from it. NotDeadlockExpr starts from an empty set, unites the enabling zones, then
 * intersects the zone with the union. settle resets working, so every evaluation begins from idle.
 */
#include "verifier/checker/deadlock_expr.h"

#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/public_state.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

DeadlockPredicate::DeadlockPredicate(FilterConfiguration* registry, System* system,
                                     uint32_t idleDimension)
    : Expression(false, false),
      registry(registry),
      system(system),
      helper(new DeadlockHelper(*registry)),
      working(idleDimension),
      idle(working) {
    // One pipeline serves every evaluation: it gets the system and starts here, and the destructor
    // finishes it.
    collection.add(helper);
    collection.setProperty(pipeline::keys::system, system);
    collection.start();
}

DeadlockPredicate::~DeadlockPredicate() {
    collection.finish();
}

SymbolicState* DeadlockPredicate::offer(PublicState* state, bool fromZone) {
    SymbolicState* symbolic = state->getSymbolicState();
    if (symbolic == nullptr) throw Bug("The deadlock predicate needs a symbolic state");
    if (fromZone) working = symbolic->zone;
    try {
        helper->put(symbolic);
    } catch (...) {
        // working is reset before rethrowing so the next evaluation starts from idle. The state's
        // zone was never touched, because only working changed.
        working = idle;
        throw;
    }
    return symbolic;
}

int32_t DeadlockPredicate::settle(SymbolicState* state) {
    working = idle;
    return state->zone.isEmpty() ? 0 : 1;
}

DeadlockExpr::DeadlockExpr(FilterConfiguration* registry, System* system)
    : DeadlockPredicate(registry, system, 1) {
    helper->connect([this](dbm::fed_t* zone) { return removeEnabled(zone); });
}

void DeadlockExpr::accept(ExpressionVisitor* visitor) {
    visitor->visitDeadlockExpr(this);
}

ExpressionRef DeadlockExpr::negate() {
    return ExpressionRef(new NotDeadlockExpr(registry, system.get()));
}

int32_t DeadlockExpr::evaluate(PublicState* state) {
    SymbolicState* symbolic = offer(state, true);
    // Whatever no transition enables replaces the zone. For example, a zone x≤10 with one enabling
    // zone x≤4 leaves 4<x≤10.
    symbolic->zone = working;
    return settle(symbolic);
}

void DeadlockExpr::normalise(DisjunctiveForm&) {
    throw Bug("DeadlockExpr::normalise() is not implemented");
}

bool DeadlockExpr::removeEnabled(dbm::fed_t* zone) {
    reportingBoundsOutOfRange([&] { working.subtract(*zone); });
    // Returning false tells the helper to stop offering transitions, since an empty candidate set
    // cannot shrink any further.
    return !working.isEmpty();
}

NotDeadlockExpr::NotDeadlockExpr(FilterConfiguration* registry, System* system)
    : DeadlockPredicate(registry, system, static_cast<uint32_t>(clockTable().size())) {
    helper->connect([this](dbm::fed_t* zone) { return addEnabled(zone); });
}

void NotDeadlockExpr::accept(ExpressionVisitor* visitor) {
    visitor->visitNotDeadlockExpr(this);
}

ExpressionRef NotDeadlockExpr::negate() {
    return ExpressionRef(new DeadlockExpr(registry, system.get()));
}

int32_t NotDeadlockExpr::evaluate(PublicState* state) {
    SymbolicState* symbolic = offer(state, false);
    // The zone keeps only valuations from which some transition is enabled.
    symbolic->zone.intersectWith(working);
    return settle(symbolic);
}

void NotDeadlockExpr::normalise(DisjunctiveForm&) {
    throw Bug("NotDeadlockExpr::normalise() is not implemented");
}

bool NotDeadlockExpr::addEnabled(dbm::fed_t* zone) {
    working.unionWith(*zone);
    return true;
}
