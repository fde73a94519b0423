// Conjunction and disjunction of state expressions (see expression.h).
//
// AndExpr evaluates left, then right only when left answered non-zero, and
// answers 0 or 1; a non-trivial left operand has already restricted the zone
// when right runs. Its negation is OrExpr(not left, not right).
//
// OrExpr answers 0 or 1. When an operand is trivial it is evaluated first
// (left when both are) and the other only when it answered 0. When both
// restrict the zone, both run on the concrete state behind the view, each
// from the zone as it was, and the zone becomes the union of what they
// leave; on a view that hides its symbolic state that is a Bug. Its
// negation is makeConjunction(not left, not right). An OR is convex only
// when its left operand is trivial and its right operand convex.
//
// makeConjunction of two ClockExprs is one new ClockExpr with the left's
// constraints, then the right's (applied to a zone in one call); of anything
// else a new AndExpr.
#pragma once

#include "verifier/model/expression.h"

class AndExpr final : public Expression {
public:
    AndExpr(ExpressionRef left, ExpressionRef right);
    const ExpressionRef& getLeft() const { return left; }
    const ExpressionRef& getRight() const { return right; }

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;
    void normalise(DisjunctiveForm& form) override;

private:
    const ExpressionRef left;
    const ExpressionRef right;
};

class OrExpr final : public Expression {
public:
    OrExpr(ExpressionRef left, ExpressionRef right);
    const ExpressionRef& getLeft() const { return left; }
    const ExpressionRef& getRight() const { return right; }

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;
    void normalise(DisjunctiveForm& form) override;

private:
    int32_t uniteZones(PublicState* state);

    const ExpressionRef left;
    const ExpressionRef right;
};

ExpressionRef makeConjunction(const ExpressionRef& left, const ExpressionRef& right);
