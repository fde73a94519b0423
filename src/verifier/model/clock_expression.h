// Clock constraints and their conjunction (see expression.h).
//
// A ClockConstraint stands for x_i - x_j < bound (strict) or <= bound; i, j
// and bound are trivial expressions, clocksOfI and clocksOfJ the clocks that
// i and j can denote, and [low, high] the values the bound can take (both
// from the compiler's range analysis); position is the source of the
// comparison it comes from (none by default). Its negation is
// x_j - x_i <' (-1 * bound): indices and clock sets swapped, strictness
// inverted, range [-high, -low], same position.
//
// A ClockExpr is a conjunction of at least one constraint, non-trivial and
// convex. evaluate turns every constraint, in order, into the raw constraint
// {I, J, 2B + 1 for <=, 2B for <} (I, J and B evaluated in that order) and
// passes all of them to the state's constrain in one call, answering 1 when
// the zone is still non-empty. It fails with CannotEvaluateExpression
// "Clock bound is out of range" (clockBoundOutOfRange) when a B lies outside
// the zone library's range (dbm/bound.h), at that constraint's position,
// before the zone is touched; or when the constrained zone would need a
// bound outside it, at the positions from the first constraint's start to
// the last one's end, the zone then left empty. Its negation is the chain ((not c0 or not c1) or
// not c2) ... of single-constraint ClockExprs. accept calls visitClockExpr only.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "dbm/bound.h"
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
    KESTO::position_t position = {};

    ClockConstraint negate() const;
};

// The zone library's raw bound of "< bound" (strict) or "<= bound"; nothing
// for a bound outside the library's range, which clock conditions and the
// byte code's zone test report as clockBoundOutOfRange.
std::optional<dbm::raw_bound_t> clockRawBound(int32_t bound, bool strict);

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
