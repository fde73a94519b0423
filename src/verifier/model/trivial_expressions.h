// The small trivial expressions (see expression.h for the common contract).
//
//   Constant         its value
//   NotExpression    1 when its (trivial) operand answers 0, else 0; its
//                    negation is the operand itself
//   Product          left times right, left evaluated first, wrapping at 32 bits
//   CommaExpression  evaluates left for its effect, answers right
//   IncrementMeta    adds 1 (wrapping) to one meta value and answers 0; it
//                    needs a view whose getMetas answers an array
//
// NotExpression and the two binary ones accept trivial operands only and
// throw Bug otherwise, when they are made.
#pragma once

#include <cstdint>
#include <utility>

#include "verifier/model/expression.h"

class Constant final : public TrivialExpression {
public:
    explicit Constant(int32_t value) : value(value) {}
    int32_t getValue() const { return value; }

    void accept(ExpressionVisitor* visitor) override;
    int32_t evaluate(PublicState* state) override;

private:
    const int32_t value;
};

class NotExpression final : public TrivialExpression {
public:
    explicit NotExpression(ExpressionRef operand);
    const ExpressionRef& getOperand() const { return operand; }

    void accept(ExpressionVisitor* visitor) override;
    ExpressionRef negate() override;
    int32_t evaluate(PublicState* state) override;

private:
    const ExpressionRef operand;
};

class BinaryExpression : public TrivialExpression {
public:
    const ExpressionRef& getLeft() const { return left; }
    const ExpressionRef& getRight() const { return right; }

protected:
    BinaryExpression(ExpressionRef left, ExpressionRef right);

    const ExpressionRef left;
    const ExpressionRef right;
};

class Product final : public BinaryExpression {
public:
    Product(ExpressionRef left, ExpressionRef right)
        : BinaryExpression(std::move(left), std::move(right)) {}

    void accept(ExpressionVisitor* visitor) override;
    int32_t evaluate(PublicState* state) override;
};

class CommaExpression final : public BinaryExpression {
public:
    CommaExpression(ExpressionRef left, ExpressionRef right)
        : BinaryExpression(std::move(left), std::move(right)) {}

    void accept(ExpressionVisitor* visitor) override;
    int32_t evaluate(PublicState* state) override;
};

class IncrementMeta final : public TrivialExpression {
public:
    explicit IncrementMeta(int32_t index) : index(index) {}
    int32_t getIndex() const { return index; }

    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override;

private:
    const int32_t index;
};
