/*
 * Builds and evaluates AND and OR nodes over two expressions. Each constructor derives triviality
 * and convexity from its operands, negate applies De Morgan's laws, and normalise rewrites the
 * node into disjunctive form. OrExpr passes the case of two zone-restricting operands to
 * uniteZones, which saves and restores the zone around each operand.
 */
#include "verifier/model/logic_expressions.h"

#include "verifier/model/clock_expression.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/public_state.h"
#include "verifier/model/symbolic_state.h"

// Trivial only when both operands are, and convex only when both are.
AndExpr::AndExpr(ExpressionRef left, ExpressionRef right)
    : Expression(left->isTrivial() && right->isTrivial(), left->isConvex() && right->isConvex()),
      left(std::move(left)),
      right(std::move(right)) {}

void AndExpr::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitAndExpr(this);
}

ExpressionRef AndExpr::negate() {
    ExpressionRef notLeft = left->negate();
    return ExpressionRef(new OrExpr(std::move(notLeft), right->negate()));
}

// The && short-circuits, so right never runs after left answered 0.
int32_t AndExpr::evaluate(PublicState* state) {
    return left->evaluate(state) != 0 && right->evaluate(state) != 0 ? 1 : 0;
}

// This is the cross product of the two forms: left {A, B} and right {C} give {A+C, B+C}, and an
// empty operand form gives nothing.
void AndExpr::normalise(DisjunctiveForm& form) {
    DisjunctiveForm leftForm;
    DisjunctiveForm rightForm;
    left->normalise(leftForm);
    right->normalise(rightForm);
    for (const Conjunction& l : leftForm) {
        for (const Conjunction& r : rightForm) {
            Conjunction both = l;
            both.insert(both.end(), r.begin(), r.end());
            form.push_back(std::move(both));
        }
    }
}

OrExpr::OrExpr(ExpressionRef left, ExpressionRef right)
    : Expression(left->isTrivial() && right->isTrivial(), left->isTrivial() && right->isConvex()),
      left(std::move(left)),
      right(std::move(right)) {}

void OrExpr::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitOrExpr(this);
}

ExpressionRef OrExpr::negate() {
    ExpressionRef notRight = right->negate();
    // makeConjunction lets two negated clock conditions merge into one ClockExpr.
    return makeConjunction(left->negate(), notRight);
}

int32_t OrExpr::evaluate(PublicState* state) {
    if (left->isTrivial()) return left->evaluate(state) != 0 || right->evaluate(state) != 0 ? 1 : 0;
    // Right runs first here so that left's zone restriction happens only when the trivial right
    // answered 0.
    if (right->isTrivial())
        return right->evaluate(state) != 0 || left->evaluate(state) != 0 ? 1 : 0;
    return uniteZones(state);
}

int32_t OrExpr::uniteZones(PublicState* state) {
    SymbolicState* symbolic = state->getSymbolicState();
    if (symbolic == nullptr) {
        throw Bug("OrExpr of two clock conditions evaluated on a view without a symbolic state");
    }
    dbm::fed_t& zone = symbolic->zone;
    // The zone is saved so that each operand starts from the zone as it was.
    const dbm::fed_t before = zone;
    if (left->evaluate(symbolic) == 0) {
        zone = before;
        // Left is empty here, so the result and the zone are right's alone.
        return right->evaluate(symbolic) != 0 ? 1 : 0;
    }
    const dbm::fed_t leftPart = zone;
    zone = before;
    if (right->evaluate(symbolic) != 0) {
        // Both held, so the zone becomes the union of the two restrictions.
        zone.unionWith(leftPart);
    } else {
        zone = leftPart;
    }
    // Left held, so the disjunction holds whatever right answered.
    return 1;
}

// The disjuncts of both operands are appended in turn to the same form.
void OrExpr::normalise(DisjunctiveForm& form) {
    left->normalise(form);
    right->normalise(form);
}

ExpressionRef makeConjunction(const ExpressionRef& left, const ExpressionRef& right) {
    auto* leftClocks = dynamic_cast<ClockExpr*>(left.get());
    auto* rightClocks = dynamic_cast<ClockExpr*>(right.get());
    if (leftClocks == nullptr || rightClocks == nullptr)
        return ExpressionRef(new AndExpr(left, right));
    auto* joined = new ClockExpr(*leftClocks);
    // The new ClockExpr is held by a reference before append, so it is released if append throws.
    ExpressionRef held(joined);
    joined->append(*rightClocks);
    return held;
}
