// Statements of function bodies, one class per kind.
//
// accept() calls the visitor operation of the statement's class and answers
// its result; returns() tells whether every path ends in a return. Statements
// own their sub-statements: a block its vector (deleted last to first), loops
// and ifs their bodies and branches. A body may be null while the builder has
// not given it yet (an iteration gets its body after construction).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modellang/declarations.h"
#include "modellang/expression.h"

namespace KESTO {

class StatementVisitor;

class Statement {
public:
    virtual ~Statement() = default;
    virtual int32_t accept(StatementVisitor* visitor) = 0;
    virtual bool returns() = 0;
};

using statement_ptr = std::unique_ptr<Statement>;

// Lets a statement that may be missing (a body not given yet, an absent else
// part) accept the visitor: its answer, or 0 without a statement.
int32_t acceptIfGiven(const statement_ptr& statement, StatementVisitor* visitor);

class EmptyStatement : public Statement {
public:
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class ExprStatement : public Statement {
public:
    expression_t expr;

    explicit ExprStatement(expression_t expr) : expr(std::move(expr)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class ForStatement : public Statement {
public:
    expression_t init, condition, step;
    statement_ptr body;

    ForStatement(expression_t init, expression_t condition, expression_t step, statement_ptr body)
        : init(std::move(init)),
          condition(std::move(condition)),
          step(std::move(step)),
          body(std::move(body)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

// Runs its body once for each value of the loop variable's type.
class IterationStatement : public Statement {
public:
    frame_t frame;  // scope of the loop variable
    symbol_t symbol;
    statement_ptr body;

    IterationStatement(symbol_t symbol, frame_t frame, statement_ptr body)
        : frame(std::move(frame)), symbol(std::move(symbol)), body(std::move(body)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class WhileStatement : public Statement {
public:
    expression_t condition;
    statement_ptr body;

    WhileStatement(expression_t condition, statement_ptr body)
        : condition(std::move(condition)), body(std::move(body)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class DoWhileStatement : public Statement {
public:
    statement_ptr body;
    expression_t condition;

    DoWhileStatement(statement_ptr body, expression_t condition)
        : body(std::move(body)), condition(std::move(condition)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return body && body->returns(); }
};

// A block is also a scope: its locals have their symbols in `scope`, with
// their variable records (listed in the function's record) as user data. Its
// declarations part stays empty.
class BlockStatement : public Statement, public declarations_t {
public:
    using iterator = std::vector<statement_ptr>::const_iterator;

    std::vector<statement_ptr> statements;
    frame_t scope;

    explicit BlockStatement(frame_t scope) : scope(std::move(scope)) {}
    ~BlockStatement() override;
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override;

    void push(statement_ptr statement) { statements.push_back(std::move(statement)); }
    // The block must not be empty.
    Statement* back() const { return statements.back().get(); }
    statement_ptr pop();
    iterator begin() const { return statements.begin(); }
    iterator end() const { return statements.end(); }
};

class SwitchStatement : public BlockStatement {
public:
    expression_t condition;

    SwitchStatement(frame_t scope, expression_t condition)
        : BlockStatement(std::move(scope)), condition(std::move(condition)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class CaseStatement : public BlockStatement {
public:
    expression_t label;

    CaseStatement(frame_t scope, expression_t label)
        : BlockStatement(std::move(scope)), label(std::move(label)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class DefaultStatement : public BlockStatement {
public:
    explicit DefaultStatement(frame_t scope) : BlockStatement(std::move(scope)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class IfStatement : public Statement {
public:
    expression_t condition;
    statement_ptr thenStatement;
    statement_ptr elseStatement;  // null without an else part

    IfStatement(expression_t condition, statement_ptr thenStatement,
                statement_ptr elseStatement = nullptr)
        : condition(std::move(condition)),
          thenStatement(std::move(thenStatement)),
          elseStatement(std::move(elseStatement)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override {
        return thenStatement && thenStatement->returns() && elseStatement &&
               elseStatement->returns();
    }
};

class BreakStatement : public Statement {
public:
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class ContinueStatement : public Statement {
public:
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return false; }
};

class ReturnStatement : public Statement {
public:
    expression_t value;  // empty for a return without a value

    ReturnStatement() = default;
    explicit ReturnStatement(expression_t value) : value(std::move(value)) {}
    int32_t accept(StatementVisitor* visitor) override;
    bool returns() override { return true; }
};

}  // namespace KESTO
