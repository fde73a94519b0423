/*
 * Reads the result from the program's shared stack array right after the run, before another run
 * can overwrite it.
 */
#include "verifier/model/program_expression.h"

#include <utility>

#include "verifier/model/exceptions.h"

ProgramExpression::ProgramExpression(base::Ref<Program> program, int32_t start)
    : program(std::move(program)), start(start) {}

int32_t ProgramExpression::evaluate(PublicState* state) {
    return lettingOnlyEvaluationErrorsOut([&] {
        const int32_t result = program->run(state, start);
        return result == 0 ? 0 : program->getStack()[result];
    });
}
