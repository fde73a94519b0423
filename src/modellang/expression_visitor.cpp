/*
 * Walks a statement tree and hands each expression it holds to the single abstract
 * visitExpression, so subclasses only decide what to do with one expression. Each statement
 * override passes its own expressions first, then lets the base statement visitor walk the nested
 * statements. For blocks, the initialisers of scope symbols go before the statements. Loops return
 * whatever the base visitor returns; the other overrides return 0.
 */
#include "modellang/expression_visitor.h"

#include "modellang/statement.h"

namespace KESTO {

int32_t ExpressionVisitor::visitExprStatement(ExprStatement* stat) {
    visitExpression(stat->expr);
    return 0;
}

int32_t ExpressionVisitor::visitForStatement(ForStatement* stat) {
    visitExpression(stat->init);
    visitExpression(stat->condition);
    visitExpression(stat->step);
    // The base visitor walks the loop body after the three header expressions.
    return AbstractStatementVisitor::visitForStatement(stat);
}

int32_t ExpressionVisitor::visitWhileStatement(WhileStatement* stat) {
    visitExpression(stat->condition);
    return AbstractStatementVisitor::visitWhileStatement(stat);
}

int32_t ExpressionVisitor::visitDoWhileStatement(DoWhileStatement* stat) {
    visitExpression(stat->condition);
    return AbstractStatementVisitor::visitDoWhileStatement(stat);
}

int32_t ExpressionVisitor::visitBlockStatement(BlockStatement* stat) {
    const frame_t& scope = stat->scope;
    for (uint32_t i = 0; i < scope.getSize(); ++i) {
        // Scope entries are visited in the order they were added to the frame.
        symbol_t s = scope.getSymbol(static_cast<int32_t>(i));
        // Parameters and other record-less symbols have no initialiser.
        if (s.getData() != nullptr) visitExpression(static_cast<variable_t*>(s.getData())->expr);
    }
    AbstractStatementVisitor::visitBlockStatement(stat);
    return 0;
}

int32_t ExpressionVisitor::visitSwitchStatement(SwitchStatement* stat) {
    visitExpression(stat->condition);
    // The switch is walked as a block, so its scope initialisers and cases follow the condition.
    visitBlockStatement(stat);
    return 0;
}

int32_t ExpressionVisitor::visitCaseStatement(CaseStatement* stat) {
    visitExpression(stat->label);
    visitBlockStatement(stat);
    return 0;
}

int32_t ExpressionVisitor::visitIfStatement(IfStatement* stat) {
    visitExpression(stat->condition);
    AbstractStatementVisitor::visitIfStatement(stat);
    return 0;
}

int32_t ExpressionVisitor::visitReturnStatement(ReturnStatement* stat) {
    visitExpression(stat->value);
    return 0;
}

}  // namespace KESTO
