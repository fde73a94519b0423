/*
 * Builds new expression nodes from model expressions. It splits the sides of a clock comparison
 * into clock and offset terms, substitutes a constant for a symbol, and collects the clock
 * conjuncts of a guard. It also tells whether an expression can give a clock a positive value.
 * Nodes built here carry no position and a primitive type.
 */
#include "verifier/compiler/rewriting.h"

#include "verifier/compiler/compiler.h"

using namespace KESTO;

namespace {

// An INT-typed binary node with no source position.
expression_t combine(int32_t kind, const expression_t& left, const expression_t& right) {
    return expression_t::makeBinary(kind, left, right, position_t(), type_t::makePrimitive(INT));
}

}  // namespace

void splitConstraintSide(ConstraintTerms& terms, const expression_t& side, bool left) {
    if (side.getType().is(INT)) {
        if (left) {
            // The first integer term on the left side becomes -side, and later ones are
            // subtracted. For example, x + 3 < 5 gives clock1 = x and offset = -3 + 5.
            terms.offset = terms.offset.empty()
                               ? expression_t::makeUnary(UNARY_MINUS, side, position_t(),
                                                         type_t::makePrimitive(INT))
                               : combine(MINUS, terms.offset, side);
        } else {
            terms.offset = terms.offset.empty() ? side : combine(PLUS, terms.offset, side);
        }
    } else if (side.getKind() == PLUS) {
        splitConstraintSide(terms, side[0], left);
        splitConstraintSide(terms, side[1], left);
    } else if (side.getKind() == MINUS) {
        splitConstraintSide(terms, side[0], left);
        // The subtracted part moves to the other side, so x - y on the left puts y in clock2.
        splitConstraintSide(terms, side[1], !left);
    } else if (left) {
        // A second clock on the same side replaces the first.
        terms.clock1 = side;
    } else {
        terms.clock2 = side;
    }
}

expression_t substituteConstant(const expression_t& e, const symbol_t& symbol, int32_t value) {
    if (e.empty()) return e;
    if (e.getKind() == IDENTIFIER && e.getSymbol() == symbol) {
        return expression_t::makeConstant(value, e.getPosition());
    }
    // Leaves are returned unchanged; the rest is cloned before children are replaced, so the input
    // expression is never modified.
    if (e.getSize() == 0) return e;
    expression_t copy = e.clone();
    for (uint32_t i = 0; i < copy.getSize(); ++i) {
        copy[i] = substituteConstant(copy[i], symbol, value);
    }
    return copy;
}

expression_t extractClockConstraints(const expression_t& guard) {
    if (guard.getKind() != AND) {
        type_t type = guard.getType();
        return type.isGuard() && !type.isIntegral() ? guard : expression_t();
    }
    expression_t left = extractClockConstraints(guard[0]);
    expression_t right = extractClockConstraints(guard[1]);
    if (left.empty()) return right;
    if (right.empty()) return left;
    type_t leftType = left.getType();
    type_t rightType = right.getType();
    // The conjunction takes the strongest kind of either part: CONSTRAINT first, then GUARD, else
    // INVARIANT.
    int32_t kind = leftType.isConstraint() || rightType.isConstraint() ? CONSTRAINT
                   : leftType.isGuard() || rightType.isGuard()         ? GUARD
                                                                       : INVARIANT;
    return expression_t::makeBinary(AND, left, right, position_t(), type_t::makePrimitive(kind));
}

bool Compiler::assignsNonZeroClock(const expression_t& e) {
    if (e.empty()) return false;
    // True for an assignment to a clock whose right-hand side can exceed 0, searched through every
    // subexpression. For example, x = 0 gives false, and x = n with n in [0, 3] gives true.
    if (e.getKind() == ASSIGN && e[0].getType().is(CLOCK) && analyser->getRange(e[1]).upper > 0) {
        return true;
    }
    for (uint32_t i = 0; i < e.getSize(); ++i) {
        if (assignsNonZeroClock(e[i])) return true;
    }
    return false;
}
