// ExpressionVisitor: the walk over state expressions. Every operation does
// nothing by default; a visitor overrides the classes it cares about.
// Leaves without an operation of their own (variables, byte-code
// expressions, IncrementMeta) call nothing. The deadlock predicates belong to
// the model checker and call their own operations.
#pragma once

class AndExpr;
class ClockExpr;
class CommaExpression;
class Constant;
class DeadlockExpr;
class NotDeadlockExpr;
class NotExpression;
class OrExpr;
class Product;

class ExpressionVisitor {
public:
    virtual ~ExpressionVisitor() = default;

    virtual void visitProduct(Product*) {}
    virtual void visitCommaExpression(CommaExpression*) {}
    virtual void visitConstant(Constant*) {}
    virtual void visitNotExpression(NotExpression*) {}
    virtual void visitDeadlockExpr(DeadlockExpr*) {}
    virtual void visitNotDeadlockExpr(NotDeadlockExpr*) {}
    virtual void visitClockExpr(ClockExpr*) {}
    virtual void visitAndExpr(AndExpr*) {}
    virtual void visitOrExpr(OrExpr*) {}
};
