/*
 * Supplies the default normal form, one single-expression conjunction, and trivial negation
 * wrapping this expression in a NotExpression.
 */
#include "verifier/model/expression.h"

#include "verifier/model/trivial_expressions.h"

void Expression::normalise(DisjunctiveForm& form) {
    form.push_back({ExpressionRef(this)});
}

ExpressionRef TrivialExpression::negate() {
    return ExpressionRef(new NotExpression(ExpressionRef(this)));
}
