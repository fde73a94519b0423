/*
 * Builds and evaluates conjunctions of clock difference constraints. At evaluation each
 * constraint's clock indices and bound are computed against the state and encoded as a raw
 * zone-library bound, and the whole conjunction is applied to the zone in one constrain call.
 * Negation works one constraint at a time and joins the results with OrExpr, since a negated
 * conjunction is a disjunction.
 */
#include "verifier/model/clock_expression.h"

#include "base/scratch_array.h"
#include "dbm/bound.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/public_state.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/wrapping.h"

ClockConstraint ClockConstraint::negate() const {
    // The bound is negated inside the expression, as a product with -1, because its value is only
    // known at evaluation; the range endpoints swap and are negated with wrappingNegate.
    ExpressionRef negatedBound(new Product(ExpressionRef(new Constant(-1)), bound));
    return {j,         i,         negatedBound,         !strict,
            clocksOfJ, clocksOfI, wrappingNegate(high), wrappingNegate(low),
            position};
}

// An out-of-range bound gives no value, so the caller reports it instead of encoding it.
std::optional<dbm::raw_bound_t> clockRawBound(int32_t bound, bool strict) {
    if (!dbm::isBoundValueInRange(bound)) return std::nullopt;
    return strict ? dbm::lessThan(bound) : dbm::lessEqual(bound);
}

ClockExpr::ClockExpr(const ClockConstraint& constraint)
    : Expression(false, true), constraints{constraint} {}

void ClockExpr::append(const ClockExpr& other) {
    const std::size_t count = other.constraints.size();
    constraints.reserve(constraints.size() + count);
    for (std::size_t k = 0; k < count; ++k) constraints.push_back(other.constraints[k]);
}

void ClockExpr::accept(ExpressionVisitor* visitor) {
    visitor->visitClockExpr(this);
}

ExpressionRef ClockExpr::negate() {
    // This reads constraints[0], relying on the conjunction being non-empty; each negated
    // constraint becomes its own ClockExpr, folded left with OrExpr.
    ExpressionRef result(new ClockExpr(constraints[0].negate()));
    for (std::size_t k = 1; k < constraints.size(); ++k) {
        ExpressionRef next(new ClockExpr(constraints[k].negate()));
        result = ExpressionRef(new OrExpr(result, std::move(next)));
    }
    return result;
}

int32_t ClockExpr::evaluate(PublicState* state) {
    // Guards and invariants hold a few constraints; longer conjunctions
    // spill to the heap.
    base::ScratchArray<dbm::clock_constraint_t, 16> raw(constraints.size());
    for (std::size_t k = 0; k < constraints.size(); ++k) {
        const ClockConstraint& c = constraints[k];
        const int32_t i = c.i->evaluate(state);
        const int32_t j = c.j->evaluate(state);
        const std::optional<dbm::raw_bound_t> bound =
            clockRawBound(c.bound->evaluate(state), c.strict);
        // This error comes before state->constrain, so the zone is left unchanged.
        if (!bound) failClockBoundOutOfRange(c.position);
        raw[k] = {static_cast<uint32_t>(i), static_cast<uint32_t>(j), *bound};
    }
    // Range errors from constrain are reported over the span from the first constraint's start to
    // the last constraint's end.
    return reportingBoundsOutOfRange(
        [&] {
            return state->constrain(raw.data(), static_cast<int32_t>(constraints.size())) ? 1 : 0;
        },
        {constraints.front().position.start, constraints.back().position.end});
}
