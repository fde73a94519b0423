/*
 * Sends each statement class to its own visitor operation and passes the visitor's answer back
 * unchanged, and holds the block's out-of-line members.
 */
#include "modellang/statement.h"

#include "modellang/statement_visitor.h"

namespace KESTO {

// A null statement answers 0 without calling the visitor, so visitors can walk bodies that have
// not been given yet.
int32_t acceptIfGiven(const statement_ptr& statement, StatementVisitor* visitor) {
    return statement ? statement->accept(visitor) : 0;
}

int32_t EmptyStatement::accept(StatementVisitor* v) {
    return v->visitEmptyStatement(this);
}
int32_t ExprStatement::accept(StatementVisitor* v) {
    return v->visitExprStatement(this);
}
int32_t ForStatement::accept(StatementVisitor* v) {
    return v->visitForStatement(this);
}
int32_t IterationStatement::accept(StatementVisitor* v) {
    return v->visitIterationStatement(this);
}
int32_t WhileStatement::accept(StatementVisitor* v) {
    return v->visitWhileStatement(this);
}
int32_t DoWhileStatement::accept(StatementVisitor* v) {
    return v->visitDoWhileStatement(this);
}
int32_t BlockStatement::accept(StatementVisitor* v) {
    return v->visitBlockStatement(this);
}
int32_t SwitchStatement::accept(StatementVisitor* v) {
    return v->visitSwitchStatement(this);
}
int32_t CaseStatement::accept(StatementVisitor* v) {
    return v->visitCaseStatement(this);
}
int32_t DefaultStatement::accept(StatementVisitor* v) {
    return v->visitDefaultStatement(this);
}
int32_t IfStatement::accept(StatementVisitor* v) {
    return v->visitIfStatement(this);
}
int32_t BreakStatement::accept(StatementVisitor* v) {
    return v->visitBreakStatement(this);
}
int32_t ContinueStatement::accept(StatementVisitor* v) {
    return v->visitContinueStatement(this);
}
int32_t ReturnStatement::accept(StatementVisitor* v) {
    return v->visitReturnStatement(this);
}

BlockStatement::~BlockStatement() {
    while (!statements.empty()) statements.pop_back();  // last to first
}

bool BlockStatement::returns() {
    // Only the last statement counts; an empty block or a null last statement does not return.
    return !statements.empty() && statements.back() && statements.back()->returns();
}

statement_ptr BlockStatement::pop() {
    // The block must not be empty; ownership of the last statement moves to the caller.
    statement_ptr last = std::move(statements.back());
    statements.pop_back();
    return last;
}

}  // namespace KESTO
