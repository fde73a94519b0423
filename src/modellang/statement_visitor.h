// Visitors over statements.
//
// StatementVisitor has one operation per statement class. AbstractStatementVisitor
// implements all of them: simple statements go to visitStatement (0 by
// default); loops let their body accept the visitor; a block lets each
// statement accept it in order (the last answer, 0 when empty); switch, case
// and default go to visitBlockStatement; an if visits its then part, then its
// else part (answering the else part's answer when present). Headers,
// conditions and loop variables are not visited. No visitor owns anything.
#pragma once

#include <cstdint>

namespace KESTO {

class Statement;
class EmptyStatement;
class ExprStatement;
class ForStatement;
class IterationStatement;
class WhileStatement;
class DoWhileStatement;
class BlockStatement;
class SwitchStatement;
class CaseStatement;
class DefaultStatement;
class IfStatement;
class BreakStatement;
class ContinueStatement;
class ReturnStatement;

class StatementVisitor {
public:
    virtual ~StatementVisitor() = default;
    virtual int32_t visitEmptyStatement(EmptyStatement* stat) = 0;
    virtual int32_t visitExprStatement(ExprStatement* stat) = 0;
    virtual int32_t visitForStatement(ForStatement* stat) = 0;
    virtual int32_t visitIterationStatement(IterationStatement* stat) = 0;
    virtual int32_t visitWhileStatement(WhileStatement* stat) = 0;
    virtual int32_t visitDoWhileStatement(DoWhileStatement* stat) = 0;
    virtual int32_t visitBlockStatement(BlockStatement* stat) = 0;
    virtual int32_t visitSwitchStatement(SwitchStatement* stat) = 0;
    virtual int32_t visitCaseStatement(CaseStatement* stat) = 0;
    virtual int32_t visitDefaultStatement(DefaultStatement* stat) = 0;
    virtual int32_t visitIfStatement(IfStatement* stat) = 0;
    virtual int32_t visitBreakStatement(BreakStatement* stat) = 0;
    virtual int32_t visitContinueStatement(ContinueStatement* stat) = 0;
    virtual int32_t visitReturnStatement(ReturnStatement* stat) = 0;
};

class AbstractStatementVisitor : public StatementVisitor {
public:
    int32_t visitEmptyStatement(EmptyStatement* stat) override;
    int32_t visitExprStatement(ExprStatement* stat) override;
    int32_t visitForStatement(ForStatement* stat) override;
    int32_t visitIterationStatement(IterationStatement* stat) override;
    int32_t visitWhileStatement(WhileStatement* stat) override;
    int32_t visitDoWhileStatement(DoWhileStatement* stat) override;
    int32_t visitBlockStatement(BlockStatement* stat) override;
    int32_t visitSwitchStatement(SwitchStatement* stat) override;
    int32_t visitCaseStatement(CaseStatement* stat) override;
    int32_t visitDefaultStatement(DefaultStatement* stat) override;
    int32_t visitIfStatement(IfStatement* stat) override;
    int32_t visitBreakStatement(BreakStatement* stat) override;
    int32_t visitContinueStatement(ContinueStatement* stat) override;
    int32_t visitReturnStatement(ReturnStatement* stat) override;
    virtual int32_t visitStatement(Statement* stat);
};

}  // namespace KESTO
