/*
 * Gives the measure where the guard holds, else minus infinity.
 */
#include "verifier/search/progress_expression.h"

#include <utility>

#include "dbm/bound.h"

ProgressExpression::ProgressExpression(ExpressionRef guard, ExpressionRef measure)
    : guard(std::move(guard)), measure(std::move(measure)) {}

void ProgressExpression::accept(ExpressionVisitor* visitor) {
    guard->accept(visitor);
    measure->accept(visitor);
}

int32_t ProgressExpression::evaluate(PublicState* state) {
    // The measure is evaluated only when the guard is nonzero, so its errors can arise only there.
    return guard->evaluate(state) == 0 ? -dbm::infinityValue : measure->evaluate(state);
}
