// The state expressions of the property language's deadlock predicate.
// Evaluating DeadlockExpr cuts a state's zone down to its deadlocked part:
// the valuations from which no transition can be taken, at once or after a
// delay where time may pass; NotDeadlockExpr cuts it down to the rest. On
// copies of one state the two split its zone. Both answer 1 when something
// is left, else 0, and need the state's symbolic state (Bug on a view that
// hides it).
//
// Each runs an internal DeadlockHelper (deadlock_helper.h) built from the
// registry (which must outlive the expression) and started at construction,
// over the given System. DeadlockExpr subtracts the enabling zones from the
// zone and stops offering transitions once nothing is left; NotDeadlockExpr
// unites them and intersects the zone with the union. Neither is trivial or
// convex; each negates into the other; normalise throws Bug. Evaluation
// errors propagate and leave the state's zone as it was; among them
// clockBoundOutOfRange, when a piece of the zone left after taking out an
// enabling zone needs a clock bound beyond the zone range. Not reentrant.
#pragma once

#include <cstdint>

#include "base/ref.h"
#include "dbm/fed.h"
#include "verifier/checker/deadlock_helper.h"
#include "verifier/checker/filter_configuration.h"
#include "verifier/model/expression.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/connectable_collection.h"

// What both expressions hold.
class DeadlockPredicate : public Expression {
public:
    DeadlockPredicate(const DeadlockPredicate&) = delete;
    DeadlockPredicate& operator=(const DeadlockPredicate&) = delete;
    ~DeadlockPredicate() override;

protected:
    // working and idle start as empty federations of that dimension.
    DeadlockPredicate(FilterConfiguration* registry, System* system, uint32_t idleDimension);

    // Puts the symbolic state behind the view into the helper, working
    // starting as the state's zone (fromZone) or as idle, and answers that
    // state; working is idle again when the helper fails.
    SymbolicState* offer(PublicState* state, bool fromZone);
    // Sets working back to idle; 1 when the state's zone is not empty.
    int32_t settle(SymbolicState* state);

    FilterConfiguration* const registry;
    const base::Ref<System> system;
    pipeline::ConnectableCollection collection;
    DeadlockHelper* helper;
    // The candidate set of an evaluation; idle between evaluations.
    dbm::fed_t working;
    const dbm::fed_t idle;
};

class DeadlockExpr final : public DeadlockPredicate {
public:
    DeadlockExpr(FilterConfiguration* registry, System* system);

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;
    void normalise(DisjunctiveForm& form) override;

private:
    // Subtracts the zone from the candidates; false once none is left.
    bool removeEnabled(dbm::fed_t* zone);
};

class NotDeadlockExpr final : public DeadlockPredicate {
public:
    NotDeadlockExpr(FilterConfiguration* registry, System* system);

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;
    void normalise(DisjunctiveForm& form) override;

private:
    bool addEnabled(dbm::fed_t* zone);
};
