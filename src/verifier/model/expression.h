// State expressions: counted trees evaluated against a PublicState.
//
// A trivial expression reads only the discrete part of a state (locations,
// variables) and never touches the zone; its value is a number. A
// non-trivial one holds clock constraints: evaluating it restricts the zone
// to the valuations that satisfy it and answers whether any are left. An
// expression is convex when, for any discrete state, the valuations that
// satisfy it form one zone.
//
// Expressions are immutable once built and held through ExpressionRef; each
// starts unheld (count 0) and goes with its last handle. The four operations:
//   accept     visits the operands first, then the visitor's operation for
//              the class (clock conjunctions do not visit their constraints)
//   negate     a new expression for the negation; this one is unchanged
//   evaluate   the value on a state; CannotEvaluateExpression from a leaf
//              passes unchanged, nothing else is caught
//   normalise  appends the disjunctive normal form (a list of conjunctions);
//              by default one conjunction holding just this expression
// The classes: TrivialExpression below, AndExpr and OrExpr
// (logic_expressions.h), ClockExpr (clock_expression.h), and the small
// trivial ones (trivial_expressions.h).
#pragma once

#include <cstdint>
#include <vector>

#include "base/ref.h"

class Expression;
class ExpressionVisitor;
class PublicState;

using ExpressionRef = base::Ref<Expression>;
using Conjunction = std::vector<ExpressionRef>;
using DisjunctiveForm = std::vector<Conjunction>;

class Expression : public base::Object {
public:
    bool isTrivial() const { return trivial; }
    bool isConvex() const { return convex; }

    virtual void accept(ExpressionVisitor* visitor) = 0;
    virtual ExpressionRef negate() = 0;
    virtual int32_t evaluate(PublicState* state) = 0;
    virtual void normalise(DisjunctiveForm& form);

protected:
    Expression(bool trivial, bool convex) : trivial(trivial), convex(convex) {}

private:
    const bool trivial;
    const bool convex;
};

// Base of every expression that only reads the discrete state; its negation
// is a NotExpression around it. accept and evaluate stay abstract.
class TrivialExpression : public Expression {
public:
    ExpressionRef negate() override;

protected:
    TrivialExpression() : Expression(true, true) {}
};
