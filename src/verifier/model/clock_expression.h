// Clock constraints and their conjunction (see expression.h).
//
// A ClockConstraint stands for x_i - x_j < bound (strict) or <= bound; i, j
// and bound are trivial expressions, clocksOfI and clocksOfJ the clocks that
// i and j can denote, and [low, high] the values the bound can take (both
// from the compiler's range analysis). Its negation is
// x_j - x_i <' (-1 * bound): indices and clock sets swapped, strictness
// inverted, range [-high, -low].
//
// A ClockExpr is a conjunction of at least one constraint, non-trivial and
// convex. evaluate turns every constraint, in order, into the raw constraint
// {I, J, 2B + 1 for <=, 2B for <} (I, J and B evaluated in that order) and
// passes all of them to the state's constrain in one call, answering 1 when
// the zone is still non-empty. A bound B beyond +-maxClockBound (wrapping.h)
// fails with CannotEvaluateExpression "$Out_of_range_clock_constraint" at the
// constraint's position, before the zone is touched.
// Its negation is the chain ((not c0 or not c1) or not c2) ... of
// single-constraint ClockExprs. accept calls visitClockExpr only.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "modellang/position.h"
#include "verifier/model/expression.h"

struct ClockConstraint {
    ExpressionRef i;
    ExpressionRef j;
    ExpressionRef bound;
    bool strict;
    std::set<int32_t> clocksOfI;
    std::set<int32_t> clocksOfJ;
    int32_t low;
    int32_t high;
    // The comparison the constraint came from; none for constraints made
    // without a source.
    KESTO::position_t position;

    ClockConstraint negate() const;
};

class ClockExpr final : public Expression {
public:
    explicit ClockExpr(const ClockConstraint& constraint);

    // Appends copies of the other's constraints (which may be this one's).
    void append(const ClockExpr& other);
    const std::vector<ClockConstraint>& getConstraints() const { return constraints; }

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;

private:
    std::vector<ClockConstraint> constraints;
};
