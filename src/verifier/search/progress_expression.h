// ProgressExpression: a guarded progress measure. It reads only the discrete
// state: the measure's value where the guard holds, and minus infinity
// (-1073741823) where the guard gives 0. accept visits the guard, then the
// measure. Evaluation errors of either pass unchanged.
#pragma once

#include <cstdint>

#include "verifier/model/expression.h"

class ProgressExpression final : public TrivialExpression {
public:
    // Both non-null.
    ProgressExpression(ExpressionRef guard, ExpressionRef measure);

    void accept(ExpressionVisitor* visitor) override;
    int32_t evaluate(PublicState* state) override;

private:
    const ExpressionRef guard;
    const ExpressionRef measure;
};
