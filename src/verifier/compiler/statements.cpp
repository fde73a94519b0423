// Compiler: byte code of the statements of function bodies.
#include "modellang/statement.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/wrapping.h"

using namespace KESTO;

namespace {

// A default position for loop code that has no source text of its own.
const position_t noPosition;

}  // namespace

int32_t Compiler::visitEmptyStatement(EmptyStatement*) {
    return 0;
}

// The expression's value is popped because only its side effects are kept, which leaves the stack
// as it was.
int32_t Compiler::visitExprStatement(ExprStatement* stat) {
    emitExpression(stat->expr);
    emit(stat->expr.getPosition(), Opcode::Pop);
    return 0;
}

// The loop is laid out as: init; head: condition; Jmpz exit; body; step; Jmp head; exit. With no
// condition, no exit jump is emitted.
int32_t Compiler::visitForStatement(ForStatement* stat) {
    if (!stat->init.empty()) {
        emitExpression(stat->init);
        emit(stat->init.getPosition(), Opcode::Pop);
    }
    const int32_t head = program->label();
    int32_t exit = -1;
    if (!stat->condition.empty()) {
        emitValue(stat->condition);
        exit = emitJump(stat->condition.getPosition(), Opcode::Jmpz);
    }
    acceptIfGiven(stat->body, this);
    if (!stat->step.empty()) {
        emitExpression(stat->step);
        emit(stat->step.getPosition(), Opcode::Pop);
    }
    emit(stat->step.empty() ? noPosition : stat->step.getPosition(), Opcode::Jmp, head);
    if (exit >= 0) patchJump(exit, program->label());
    return 0;
}

int32_t Compiler::visitIterationStatement(IterationStatement* stat) {
    auto [lower, upper] = evaluateRange(stat->symbol.getType());
    // An empty range emits no code at all.
    if (upper < lower) return 0;
    Symbol* variable = scope->find(stat->symbol);
    if (!variable) throw Bug("No layout for the loop variable " + stat->symbol.getName());
    const int32_t address = variable->getAbsoluteOffset();
    emit(noPosition, Opcode::Push, address);
    emit(noPosition, Opcode::Push, lower);
    emit(noPosition, Opcode::Store);
    // The test sits at the bottom and compares i - upper with 0, so the body runs for upper itself
    // and i is never incremented past it. For example, [0, 2] runs the body with 0, 1 and 2.
    const int32_t head = program->label();
    acceptIfGiven(stat->body, this);
    emit(noPosition, Opcode::Load);
    emit(noPosition, Opcode::Push, wrappingNegate(upper));
    emit(noPosition, Opcode::Plus);
    const int32_t exit = emitJump(noPosition, Opcode::Jmpz);
    emit(noPosition, Opcode::Push, address);
    emit(noPosition, Opcode::Push, 1);
    emit(noPosition, Opcode::Increment);
    emit(noPosition, Opcode::Jmp, head);
    patchJump(exit, program->label());
    return 0;
}

int32_t Compiler::visitWhileStatement(WhileStatement* stat) {
    const position_t& position = stat->condition.getPosition();
    const int32_t head = program->label();
    // The condition is tested before each pass, so the body may run zero times.
    emitValue(stat->condition);
    const int32_t exit = emitJump(position, Opcode::Jmpz);
    acceptIfGiven(stat->body, this);
    emit(position, Opcode::Jmp, head);
    patchJump(exit, program->label());
    return 0;
}

int32_t Compiler::visitDoWhileStatement(DoWhileStatement* stat) {
    const position_t& position = stat->condition.getPosition();
    const int32_t head = program->label();
    acceptIfGiven(stat->body, this);
    emitValue(stat->condition);
    // Not turns the Jmpz into a jump back to the head while the condition is non-zero, so the body
    // runs at least once.
    emit(position, Opcode::Not);
    emit(position, Opcode::Jmpz, head);
    return 0;
}

int32_t Compiler::visitBlockStatement(BlockStatement* stat) {
    for (uint32_t i = 0; i < stat->scope.getSize(); ++i) {
        Symbol* local = scope->find(stat->scope.getSymbol(static_cast<int32_t>(i)));
        // Locals marked for initialisation get their given value, or a default value, in
        // declaration order and before any statement runs.
        if (!local || !local->initialise) continue;
        emitInitialiser(local, local->value.empty() ? makeDefaultValue(local) : local->value);
    }
    for (const statement_ptr& statement : stat->statements) acceptIfGiven(statement, this);
    return 0;
}

void Compiler::emitInitialiser(Symbol* node, const expression_t& init) {
    const position_t& position = init.getPosition();
    emit(position, Opcode::Push, node->getAbsoluteOffset());
    emitValue(init);
    // A double Not turns any non-zero value into 1, so 5 stored into a bool becomes 1.
    if (node->type.is(BOOL) && !init.getType().is(BOOL)) {
        emit(position, Opcode::Not);
        emit(position, Opcode::Not);
    }
    // StoreN writes all node->size cells of the target, so arrays and records are stored whole;
    // the Pop discards what the store leaves on the stack.
    emit(position, Opcode::StoreN, static_cast<int32_t>(node->size));
    emit(position, Opcode::Pop);
}

int32_t Compiler::visitSwitchStatement(SwitchStatement*) {
    throw Bug("Not implemented");
}

int32_t Compiler::visitCaseStatement(CaseStatement*) {
    throw Bug("Not implemented");
}

int32_t Compiler::visitDefaultStatement(DefaultStatement*) {
    throw Bug("Not implemented");
}

int32_t Compiler::visitIfStatement(IfStatement* stat) {
    const position_t& position = stat->condition.getPosition();
    emitValue(stat->condition);
    const int32_t toElse = emitJump(position, Opcode::Jmpz);
    acceptIfGiven(stat->thenStatement, this);
    if (stat->elseStatement) {
        // The then-branch ends with a jump over the else-branch, and both pending jumps are
        // patched once their targets are known.
        const int32_t toEnd = emitJump(position, Opcode::Jmp);
        patchJump(toElse, program->label());
        stat->elseStatement->accept(this);
        patchJump(toEnd, program->label());
    } else {
        patchJump(toElse, program->label());
    }
    return 0;
}

int32_t Compiler::visitBreakStatement(BreakStatement*) {
    throw Bug("Not implemented");
}

int32_t Compiler::visitContinueStatement(ContinueStatement*) {
    throw Bug("Not implemented");
}
