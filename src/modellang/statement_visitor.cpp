/*
 * Gives every visitor operation a default, so a subclass overrides only the kinds it needs. Simple
 * statements funnel into visitStatement, compound ones walk into their bodies, and each answer
 * travels back up to the accept that started the visit.
 */
#include "modellang/statement_visitor.h"

#include "modellang/statement.h"

namespace KESTO {

int32_t AbstractStatementVisitor::visitEmptyStatement(EmptyStatement* stat) {
    return visitStatement(stat);
}

int32_t AbstractStatementVisitor::visitExprStatement(ExprStatement* stat) {
    return visitStatement(stat);
}

int32_t AbstractStatementVisitor::visitForStatement(ForStatement* stat) {
    // Only the body is visited; a missing body answers 0.
    return acceptIfGiven(stat->body, this);
}

int32_t AbstractStatementVisitor::visitIterationStatement(IterationStatement* stat) {
    return acceptIfGiven(stat->body, this);
}

int32_t AbstractStatementVisitor::visitWhileStatement(WhileStatement* stat) {
    return acceptIfGiven(stat->body, this);
}

int32_t AbstractStatementVisitor::visitDoWhileStatement(DoWhileStatement* stat) {
    return acceptIfGiven(stat->body, this);
}

int32_t AbstractStatementVisitor::visitBlockStatement(BlockStatement* stat) {
    int32_t answer = 0;
    // Each statement overwrites the answer, a null one with 0, so the result is that of the last
    // statement.
    for (const statement_ptr& s : *stat) answer = acceptIfGiven(s, this);
    return answer;
}

int32_t AbstractStatementVisitor::visitSwitchStatement(SwitchStatement* stat) {
    // A virtual call: a subclass that overrides visitBlockStatement also changes how switch, case
    // and default are walked.
    return visitBlockStatement(stat);
}

int32_t AbstractStatementVisitor::visitCaseStatement(CaseStatement* stat) {
    return visitBlockStatement(stat);
}

int32_t AbstractStatementVisitor::visitDefaultStatement(DefaultStatement* stat) {
    return visitBlockStatement(stat);
}

int32_t AbstractStatementVisitor::visitIfStatement(IfStatement* stat) {
    // The then part is always visited first; with an else part, the else part's answer replaces
    // the then part's.
    const int32_t answer = acceptIfGiven(stat->thenStatement, this);
    return stat->elseStatement ? stat->elseStatement->accept(this) : answer;
}

int32_t AbstractStatementVisitor::visitBreakStatement(BreakStatement* stat) {
    return visitStatement(stat);
}

int32_t AbstractStatementVisitor::visitContinueStatement(ContinueStatement* stat) {
    return visitStatement(stat);
}

int32_t AbstractStatementVisitor::visitReturnStatement(ReturnStatement* stat) {
    return visitStatement(stat);
}

// The shared answer for all simple statements; override it to handle them in one place.
int32_t AbstractStatementVisitor::visitStatement(Statement*) {
    return 0;
}

}  // namespace KESTO
