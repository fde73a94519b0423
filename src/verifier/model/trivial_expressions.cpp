/*
 * Evaluates and visits the small trivial expressions. accept visits the operands before calling
 * the visitor on the node itself. The constructors check that operands are trivial.
 */
#include "verifier/model/trivial_expressions.h"

#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/public_state.h"
#include "verifier/model/wrapping.h"

void Constant::accept(ExpressionVisitor* visitor) {
    visitor->visitConstant(this);
}

int32_t Constant::evaluate(PublicState*) {
    return value;
}

NotExpression::NotExpression(ExpressionRef operand) : operand(std::move(operand)) {
    // Checking at construction keeps a non-trivial operand out of every NotExpression.
    if (!this->operand->isTrivial()) throw Bug("NotExpression used with non-trivial expression.");
}

void NotExpression::accept(ExpressionVisitor* visitor) {
    operand->accept(visitor);
    visitor->visitNotExpression(this);
}

ExpressionRef NotExpression::negate() {
    // Negating a negation gives back the operand itself rather than a new node.
    return operand;
}

int32_t NotExpression::evaluate(PublicState* state) {
    // Any nonzero value gives 0: 5 gives 0, and 0 gives 1.
    return operand->evaluate(state) == 0 ? 1 : 0;
}

BinaryExpression::BinaryExpression(ExpressionRef left, ExpressionRef right)
    : left(std::move(left)), right(std::move(right)) {
    if (!this->left->isTrivial() || !this->right->isTrivial()) {
        throw Bug("BinaryExpression used with non-trivial expressions.");
    }
}

void Product::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitProduct(this);
}

int32_t Product::evaluate(PublicState* state) {
    // Storing left first fixes its effects before right's, whatever order the call arguments would
    // take.
    const int32_t l = left->evaluate(state);
    return wrappingMultiply(l, right->evaluate(state));
}

void CommaExpression::accept(ExpressionVisitor* visitor) {
    left->accept(visitor);
    right->accept(visitor);
    visitor->visitCommaExpression(this);
}

int32_t CommaExpression::evaluate(PublicState* state) {
    // The left result is discarded; only its effect on the state counts.
    left->evaluate(state);
    return right->evaluate(state);
}

int32_t IncrementMeta::evaluate(PublicState* state) {
    // A reference into the state's metas, so the increment is written back; INT32_MAX wraps to
    // INT32_MIN.
    int32_t& meta = state->getMetas()[index];
    meta = wrappingAdd(meta, 1);
    return 0;
}
