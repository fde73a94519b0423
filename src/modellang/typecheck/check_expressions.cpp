// Expression typing: the rule of every node kind, and the two small checks
// that statements and edges apply to a typed expression.
#include "modellang/typecheck/type_checker.h"
#include "modellang/typecheck/type_predicates.h"
#include "modellang/typecheck/type_relations.h"

namespace KESTO {

namespace {

// A fresh primitive node with a default position, used as the result type of the rules below.
type_t primitive(int32_t kind) {
    return type_t::makePrimitive(kind);
}

// Kinds whose type the checker decides; every other node keeps the type the
// front end gave it (identifiers, constants, lists, field accesses,
// synchronisations, deadlock).
bool hasTypingRule(int32_t kind) {
    // Every kind listed here either has a case in typeOfNode or reaches its default branch, which
    // treats the node as an assignment. FUNCALL is handled in checkExpression before this test.
    return isBinaryArithmetic(kind) || kind == RATE || isComparison(kind) || kind == NOT ||
           isQuantifier(kind) || isAssignment(kind) || isProperty(kind) || kind == ARRAY ||
           isIncrementOrDecrement(kind) || kind == UNARY_MINUS || kind == INLINEIF || kind == COMMA;
}

// True for a rate node, such as c', once the RATE rule has typed it.
bool isRate(const expression_t& e) {
    return e.getType().is(RATE);
}

// The operand pairs that make a comparison of clocks or clock differences
// with an integer; the orders that stay invariants are picked per operator.
bool clockAndInt(const expression_t& a, const expression_t& b) {
    // The order matters: the clock must come first. x < 5 passes, while 5 < x only passes as
    // clockAndInt(b, a).
    return hasClockType(a) && hasIntType(b);
}
bool diffAndInt(const expression_t& a, const expression_t& b) {
    return (hasDiffType(a) && hasIntType(b)) || (hasIntType(a) && hasDiffType(b));
}
// Used only for == and !=, so every operand order is accepted.
bool clockComparison(const expression_t& a, const expression_t& b) {
    return (hasClockType(a) && hasClockType(b)) || clockAndInt(a, b) || clockAndInt(b, a) ||
           diffAndInt(a, b);
}

// Sums and differences of clocks and integers.
type_t additionType(const expression_t& a, const expression_t& b) {
    // Integral operands are tested first, so bool + int gives INT. Both x + 3 and 3 + x give
    // CLOCK, and (x - y) + 2 gives DIFF.
    if (hasIntegralType(a) && hasIntegralType(b)) return primitive(INT);
    if (clockAndInt(a, b) || clockAndInt(b, a)) return primitive(CLOCK);
    if (diffAndInt(a, b)) return primitive(DIFF);
    return type_t();
}

// Unlike addition, a clock is only accepted on the left: x - 3 gives CLOCK, while 3 - x stays
// unknown and ends as a type error. x - y and 2 - (x - y) give DIFF.
type_t subtractionType(const expression_t& a, const expression_t& b) {
    if (hasIntegralType(a) && hasIntegralType(b)) return primitive(INT);
    if (clockAndInt(a, b)) return primitive(CLOCK);
    if (diffAndInt(a, b)) return primitive(DIFF);
    if (hasClockType(a) && hasClockType(b)) return primitive(DIFF);
    return type_t();
}

// The rows are tried in order, and the first one that both operands pass decides the result.
type_t conjunctionType(const expression_t& a, const expression_t& b) {
    if (hasIntegralType(a) && hasIntegralType(b)) return primitive(BOOL);
    if (hasInvariantType(a) && hasInvariantType(b)) return primitive(INVARIANT);
    if (hasInvariantOrRateType(a) && hasInvariantOrRateType(b)) return primitive(INVARIANT_WR);
    if (hasGuardType(a) && hasGuardType(b)) return primitive(GUARD);
    if (hasConstraintType(a) && hasConstraintType(b)) return primitive(CONSTRAINT);
    return type_t();
}

// Clock-typed operands can only be combined with an integral one. Two non-integral operands can
// only be typed CONSTRAINT.
type_t disjunctionType(const expression_t& a, const expression_t& b) {
    const bool integralA = hasIntegralType(a);
    const bool integralB = hasIntegralType(b);
    if (integralA && integralB) return primitive(BOOL);
    if ((integralA && hasInvariantType(b)) || (hasInvariantType(a) && integralB)) {
        return primitive(INVARIANT);
    }
    if ((integralA && hasGuardType(b)) || (hasGuardType(a) && integralB)) return primitive(GUARD);
    if (hasConstraintType(a) && hasConstraintType(b)) return primitive(CONSTRAINT);
    return type_t();
}

// Less than and less or equal; greater than and greater or equal are the same
// with the operands swapped.
type_t upperBoundType(const expression_t& a, const expression_t& b) {
    if (hasIntegralType(a) && hasIntegralType(b)) return primitive(BOOL);
    if ((hasClockType(a) && hasClockType(b)) || clockAndInt(a, b) || diffAndInt(a, b)) {
        return primitive(INVARIANT);
    }
    if (clockAndInt(b, a)) return primitive(GUARD);
    return type_t();
}

// == and !=; only an equation can give a cost variable its rate.
type_t equalityType(const expression_t& a, const expression_t& b, int32_t clockKind,
                    bool rateEquation) {
    if (typesEquivalent(a.getType(), b.getType())) return primitive(BOOL);
    if (clockComparison(a, b)) return primitive(clockKind);
    if (rateEquation && ((isRate(a) && hasIntType(b)) || (hasIntType(a) && isRate(b)))) {
        return primitive(INVARIANT_WR);
    }
    return type_t();
}

}  // namespace

// Types the tree bottom-up. A node is only typed once all its children passed. Calls go to
// checkCall, and kinds without a rule keep the type they already have. An unknown result with no
// message from the rule gets the generic type error. On success the derived type is recorded on
// the node.
bool TypeChecker::checkExpression(expression_t expr) {
    if (expr.empty()) return true;
    bool subsOk = true;
    // The recursive call comes first in the &&, so every child is checked and reports its own
    // errors even after an earlier child failed.
    for (uint32_t i = 0; i < expr.getSize(); ++i) subsOk = checkExpression(expr[i]) && subsOk;
    if (!subsOk) return false;

    const int32_t kind = expr.getKind();
    if (kind == FUNCALL) return checkCall(expr);
    if (!hasTypingRule(kind)) return true;
    bool reported = false;
    type_t type = typeOfNode(expr, reported);
    if (reported) return false;
    if (type.unknown()) {
        errorAt(expr, "Type error");
        return false;
    }
    expr.setType(type);
    return true;
}

// Derives the type of one node whose children are already typed. reported is set when the rule
// issued its own message, so the caller adds no generic one.
type_t TypeChecker::typeOfNode(const expression_t& expr, bool& reported) {
    const int32_t kind = expr.getKind();
    const expression_t& a = expr[0];
    switch (kind) {
        case PLUS:
            return additionType(a, expr[1]);
        case MINUS:
            return subtractionType(a, expr[1]);
        case MULT:
        case DIV:
        case MOD:
        case BIT_AND:
        case BIT_OR:
        case BIT_XOR:
        case BIT_LSHIFT:
        case BIT_RSHIFT:
        case MIN:
        case MAX:
            // Bool operands count as integral here, and the result is always INT.
            return hasIntegralType(a) && hasIntegralType(expr[1]) ? primitive(INT) : type_t();
        case AND:
            return conjunctionType(a, expr[1]);
        case OR:
            return disjunctionType(a, expr[1]);
        case RATE:
            return hasCostType(a) ? primitive(RATE) : type_t();
        case LT:
        case LE:
            return upperBoundType(a, expr[1]);
        case GE:
        case GT:
            // The operands are swapped, so x >= 3 is typed as 3 <= x, which gives GUARD.
            return upperBoundType(expr[1], a);
        case EQ:
            return equalityType(a, expr[1], GUARD, true);
        case NEQ:
            return equalityType(a, expr[1], CONSTRAINT, false);
        case NOT:
            if (hasIntegralType(a)) return primitive(BOOL);
            return hasConstraintType(a) ? primitive(CONSTRAINT) : type_t();
        case FORALL:
        case EXISTS:
            return typeOfQuantifier(expr, reported);
        case EF:
        case EG:
        case AF:
        case AG:
        case CONTROL:
            // Unary path quantifiers only need their operand to have a formula type.
            return hasFormulaType(a) ? primitive(FORMULA) : type_t();
        case LEADSTO:
        case A_UNTIL:
        case A_WEAKUNTIL:
            return hasFormulaType(a) && hasFormulaType(expr[1]) ? primitive(FORMULA) : type_t();
        case ARRAY:
            return typeOfSubscript(expr, reported);
        case POSTINCREMENT:
        case PREINCREMENT:
        case POSTDECREMENT:
        case PREDECREMENT:
            // reported is set before the checks and cleared only on the success path, so each
            // error branch below leaves it set.
            reported = true;
            if (!isWritableLValue(a)) {
                errorAt(a, "$Left_hand_side_value_expected");
            } else if (!hasIntType(a)) {
                errorAt(expr, "$Integer_expected");
            } else {
                reported = false;
                return primitive(INT);
            }
            return type_t();
        case UNARY_MINUS:
            return hasIntegralType(a) ? primitive(INT) : type_t();
        case INLINEIF:
            reported = true;
            if (!hasIntegralType(a)) {
                errorAt(expr, "$First_argument_of_inline_if_must_be_an_integer");
            } else if (!typesInlineIfCompatible(expr[1].getType(), expr[2].getType())) {
                errorAt(expr, "$Incompatible_arguments_to_inline_if");
            } else {
                reported = false;
                // The result takes the type of the then-branch.
                return expr[1].getType();
            }
            return type_t();
        case COMMA:
            // Both operands must have a value type or be void. The result is the second operand's
            // type.
            for (uint32_t i = 0; i < 2; ++i) {
                if (!isValueType(expr[i].getType()) && !hasVoidType(expr[i])) {
                    errorAt(expr[i], "$Incompatible_type_for_comma_expression");
                    reported = true;
                    return type_t();
                }
            }
            return expr[1].getType();
        default:
            // The remaining kinds allowed by hasTypingRule reach this branch, which types them as
            // assignments.
            return typeOfAssignment(expr, reported);
    }
}

// Checks the bound variable's declared type, then types the body. FORALL also accepts invariant
// and guard bodies, while EXISTS only accepts integral or constraint bodies. A side-effect error
// in the body still leaves the result typed.
type_t TypeChecker::typeOfQuantifier(const expression_t& expr, bool& reported) {
    const expression_t& bound = expr[0];
    const expression_t& body = expr[1];
    type_t declared = bound.getSymbol().getType();
    checkDeclaredType(declared, false);
    // Quantifiers are expanded over the bound variable's range; without one
    // there is nothing to expand over.
    if (!declared.is(RANGE)) {
        errorAt(bound, "$Range_expected");
        reported = true;
        return type_t();
    }
    type_t type;
    if (hasIntegralType(body)) {
        type = primitive(BOOL);
    } else if (expr.getKind() == FORALL && hasInvariantType(body)) {
        type = primitive(INVARIANT);
    } else if (expr.getKind() == FORALL && hasGuardType(body)) {
        type = primitive(GUARD);
    } else if (hasConstraintType(body)) {
        type = primitive(CONSTRAINT);
    } else {
        errorAt(body, "Boolean expected");
        return type_t();
    }
    if (body.writesAnyOf()) errorAt(body, "Expression must be side effect free");
    return type;
}

// ASSPLUS accepts a cost variable as its target as well as an int. Any other assignment needs
// assignable types for ASSIGN, or integral operands for compound kinds, and then a writable
// target. The result is the target's type.
type_t TypeChecker::typeOfAssignment(const expression_t& expr, bool& reported) {
    const expression_t& target = expr[0];
    const expression_t& value = expr[1];
    const int32_t kind = expr.getKind();
    if (kind == ASSPLUS) {
        // Reported, yet typed: the enclosing expression goes on being checked.
        if (!(hasIntType(target) || hasCostType(target)) || !hasIntegralType(value)) {
            errorAt(expr, "$Increment_operator_can_only_be_used_for_integers_and_cost_variables");
        } else if (!isWritableLValue(target)) {
            errorAt(target, "$Left_hand_side_value_expected");
        }
        return target.getType();
    }
    reported = true;
    if (kind == ASSIGN && !typesAssignable(target.getType(), value.getType())) {
        errorAt(expr, "$Incompatible_types");
    } else if (isCompoundAssignment(kind) &&
               (!hasIntegralType(target) || !hasIntegralType(value))) {
        errorAt(expr, "$Non-integer_types_must_use_regular_assignment_operator");
    } else if (!isWritableLValue(target)) {
        errorAt(target, "$Left_hand_side_value_expected");
    } else {
        reported = false;
        return target.getType();
    }
    return type_t();
}

// An int-sized array accepts any integral index. A scalar-sized array needs an index of the same
// scalar type.
type_t TypeChecker::typeOfSubscript(const expression_t& expr, bool& reported) {
    const expression_t& array = expr[0];
    const expression_t& index = expr[1];
    type_t arrayType = array.getType();
    if (!arrayType.is(ARRAY)) {
        errorAt(array, "Array expected");
        reported = true;
        return type_t();
    }
    type_t size = arrayType.arrayLength();
    type_t indexType = index.getType();
    if (size.is(INT) && hasIntegralType(index)) return arrayType.child();
    if (size.is(SCALAR) && indexType.is(SCALAR)) {
        if (isSameScalarType(size, indexType)) return arrayType.child();
        errorAt(index, "Incompatible type");
        reported = true;
        return type_t();
    }
    // Reported, yet typed with the element type.
    errorAt(index, "Incompatible type");
    return arrayType.child();
}

// Matches call[i] against function[i] from index 1 on, since child 0 of a function type is its
// result. Every argument is checked even after one fails. The call node's own type is not set
// here.
bool TypeChecker::checkCall(const expression_t& call) {
    checkExpression(call[0]);
    type_t function = call[0].getType();
    // The front end builds a call with a wrong number of arguments too, after
    // reporting it; such a call has no arguments to match.
    if (function.getKind() != FUNCTION || function.size() != call.getSize()) return false;
    bool accepted = true;
    for (uint32_t i = 1; i < call.getSize(); ++i) {
        accepted = checkArgument(function[i], call[i]) && accepted;
    }
    return accepted;
}

// An integral expression, int or bool, counts as a boolean condition.
void TypeChecker::checkConditionType(const expression_t& expr) {
    if (!hasIntegralType(expr)) errorAt(expr, "$Boolean_expected");
}

// Accepts an expression of a value type or a void expression as an effect.
void TypeChecker::checkEffectType(const expression_t& expr) {
    if (!isValueType(expr.getType()) && !hasVoidType(expr)) {
        errorAt(expr, "$Invalid_assignment_expression");
    }
}

}  // namespace KESTO
