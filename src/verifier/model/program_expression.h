// ProgramExpression: a piece of byte code as a trivial state expression, so
// that guards, invariants, updates and properties compiled to byte code
// evaluate like any other expression. It holds a count on its program and
// the entry address of code that ends with halt.
//
// evaluate runs the program on the state and answers the result word (0
// when the code left nothing on the stack). Only CannotEvaluateExpression
// gets out; any other exception ends the process. Visitors see nothing.
#pragma once

#include <cstdint>

#include "base/ref.h"
#include "verifier/model/expression.h"
#include "verifier/model/program.h"

class ProgramExpression final : public TrivialExpression {
public:
    ProgramExpression(base::Ref<Program> program, int32_t start);

    const base::Ref<Program>& getProgram() const { return program; }
    int32_t getStart() const { return start; }

    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override;

private:
    const base::Ref<Program> program;
    const int32_t start;
};
