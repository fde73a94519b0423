// Statement traversals that hand every expression of a statement tree to one
// operation, and the two that collect what a function body writes and reads.
//
// Order: an expression statement its expression; for: init, condition, step,
// then the body; while and do-while: the condition, then the body; a block:
// first the initialiser of each scope symbol that has a variable record, then
// its statements; switch and case: condition or label, then the block; if:
// condition, then, else; return: its value. Empty expressions are passed too.
// An iteration passes only its body.
#pragma once

#include <set>

#include "modellang/expression.h"
#include "modellang/statement_visitor.h"

namespace KESTO {

class ExpressionVisitor : public AbstractStatementVisitor {
public:
    int32_t visitExprStatement(ExprStatement* stat) override;
    int32_t visitForStatement(ForStatement* stat) override;
    int32_t visitWhileStatement(WhileStatement* stat) override;
    int32_t visitDoWhileStatement(DoWhileStatement* stat) override;
    int32_t visitBlockStatement(BlockStatement* stat) override;
    int32_t visitSwitchStatement(SwitchStatement* stat) override;
    int32_t visitCaseStatement(CaseStatement* stat) override;
    int32_t visitIfStatement(IfStatement* stat) override;
    int32_t visitReturnStatement(ReturnStatement* stat) override;
    virtual void visitExpression(expression_t expr) = 0;
};

// Adds to the caller's set every symbol the visited expressions may write.
class CollectChangesVisitor : public ExpressionVisitor {
public:
    explicit CollectChangesVisitor(std::set<symbol_t>& changes) : changes(&changes) {}
    void visitExpression(expression_t expr) override { expr.gatherWrites(*changes); }

private:
    std::set<symbol_t>* changes;
};

// Adds to the caller's set every symbol the visited expressions may read.
class CollectDependenciesVisitor : public ExpressionVisitor {
public:
    explicit CollectDependenciesVisitor(std::set<symbol_t>& dependencies)
        : dependencies(&dependencies) {}
    void visitExpression(expression_t expr) override { expr.gatherReads(*dependencies); }

private:
    std::set<symbol_t>* dependencies;
};

}  // namespace KESTO
