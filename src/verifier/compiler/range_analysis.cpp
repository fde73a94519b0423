// ExpressionAnalyser: ranges of types, declarations and expressions.
#include <algorithm>
#include <bit>
#include <optional>

#include "verifier/compiler/compiler.h"
#include "verifier/compiler/expression_analyser.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/wrapping.h"

using namespace KESTO;

namespace {

// [0, 0] always false, [1, 1] always true, [0, 1] either.
range_t truthRange(const range_t& r) {
    // The lower bound is 0 when 0 is possible, and the upper bound is 0 only for exactly [0, 0].
    // For example, [-2, 3] gives [0, 1] and [2, 5] gives [1, 1].
    return range_t(r.contains(0) ? 0 : 1, r.lower == 0 && r.upper == 0 ? 0 : 1);
}

// The smallest range holding four corner values, for operators whose extremes can fall on any
// corner.
range_t hull(int32_t p, int32_t q, int32_t r, int32_t s) {
    return range_t(std::min({p, q, r, s}), std::max({p, q, r, s}));
}

// The all-ones bound 2^k - 1 of the bitwise operators, k the number of
// binary digits of the greatest magnitude among the bounds (at most 31).
int32_t bitwiseBound(const range_t& left, const range_t& right) {
    // The magnitude is computed in unsigned arithmetic so that -2147483648 gives 2^31 without
    // signed overflow.
    auto magnitude = [](int32_t v) {
        return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    };
    const uint32_t m = std::max({magnitude(left.lower), magnitude(left.upper),
                                 magnitude(right.lower), magnitude(right.upper)});
    // The width is capped at 31 because 2^32 - 1 has no int32 value. For example, bounds [-5, 3]
    // and [0, 9] give m = 9, a width of 4 and a bound of 15.
    const int k = std::min(static_cast<int>(std::bit_width(m)), 31);
    return static_cast<int32_t>((1u << k) - 1u);
}

range_t quotients(const range_t& left, const range_t& right) {
    int32_t c = right.lower;
    int32_t d = right.upper;
    // A divisor range that reaches 0 divides by the values next to it.
    if (wrappingMultiply(c, d) <= 0) {
        if (c != 0 && d != 0) {
            c = -1;
            d = 1;
        } else {
            if (c == 0) c = 1;
            if (d == 0) d = -1;
        }
    }
    const int32_t a = left.lower;
    const int32_t b = left.upper;
    // With the divisor's sign fixed, division is monotone in each argument, so the four corners
    // hold the extremes. For example, [10, 20] / [2, 5] gives the candidates 5, 2, 10 and 4, which
    // hull to [2, 10].
    return hull(wrappingDivide(a, c), wrappingDivide(a, d), wrappingDivide(b, c),
                wrappingDivide(b, d));
}

range_t remainders(const range_t& left, const range_t& right) {
    const int32_t a = left.lower;
    const int32_t b = left.upper;
    const int32_t c = right.lower;
    const int32_t d = right.upper;
    // A remainder by 0 fails when it runs; any range will do for it.
    if (c == d && a == b && c != 0) return range_t(wrappingRemainder(a, c));
    // In 64 bits: the magnitude of -2147483648 has no 32-bit value.
    const int64_t m = std::max(c < 0 ? -int64_t(c) : int64_t(c), d < 0 ? -int64_t(d) : int64_t(d));
    // The result always contains 0 and is clipped to [-m, m] and to the dividend's range. For
    // example, [-7, 20] % [3, 5] has m = 5 and gives [-5, 5].
    return range_t(static_cast<int32_t>(std::min<int64_t>(0, std::max<int64_t>(a, -m))),
                   static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(b, m))));
}

int32_t truth(bool holds) {
    return holds ? 1 : 0;
}

// Interval arithmetic of one operator; none for a kind without a rule.
std::optional<range_t> combine(int32_t op, const range_t& left, const range_t& right) {
    const int32_t a = left.lower;
    const int32_t b = left.upper;
    const int32_t c = right.lower;
    const int32_t d = right.upper;
    const range_t falsity(0, 0);
    switch (op) {
        case PLUS:
            return range_t(wrappingAdd(a, c), wrappingAdd(b, d));
        case MINUS:
            // Subtraction pairs opposite bounds: lower = a - d, upper = b - c. For example, [1, 4]
            // - [2, 3] gives [-2, 2].
            return range_t(wrappingAdd(a, wrappingNegate(d)), wrappingAdd(b, wrappingNegate(c)));
        case MULT:
            return hull(wrappingMultiply(a, c), wrappingMultiply(a, d), wrappingMultiply(b, c),
                        wrappingMultiply(b, d));
        case DIV:
            return quotients(left, right);
        case MOD:
            return remainders(left, right);
        case BIT_AND: {
            const int32_t u = bitwiseBound(left, right);
            return a < 0 && c < 0 ? range_t(-u, 0) : range_t(0, u);
        }
        case BIT_OR: {
            const int32_t u = bitwiseBound(left, right);
            return a < 0 || c < 0 ? range_t(-u, 0) : range_t(0, u);
        }
        case BIT_XOR: {
            const int32_t u = bitwiseBound(left, right);
            return range_t(a < 0 || c < 0 ? -u : 0, a < 0 && c < 0 ? 0 : u);
        }
        case BIT_LSHIFT:
            // Each result bound comes from shifting the same side of the left range by the same
            // side of the right range. A right shift pairs the opposite sides instead, because a
            // larger shift makes a non-negative value smaller.
            return range_t(shiftLeft(a, c), shiftLeft(b, d));
        case BIT_RSHIFT:
            return range_t(shiftRight(a, d), shiftRight(b, c));
        case AND:
            // Certainly true only when neither side can be 0. Possibly true unless one side is
            // exactly [0, 0].
            return range_t(truth(!left.contains(0) && !right.contains(0)),
                           truth(left != falsity && right != falsity));
        case OR:
            // Certainly true unless both sides can be 0. Possibly true unless both sides are
            // exactly [0, 0].
            return range_t(truth(!(left.contains(0) && right.contains(0))),
                           truth(left != falsity || right != falsity));
        case MIN:
            return range_t(std::min(a, c), std::min(b, d));
        case MAX:
            return range_t(std::max(a, c), std::max(b, d));
        case LT:
            // Certainly true when every left value lies below every right value (b < c), and
            // possibly true when a < d. For example, [1, 3] < [5, 9] gives [1, 1].
            return range_t(truth(b < c), truth(a < d));
        case LE:
            return range_t(truth(b <= c), truth(a <= d));
        case EQ:
            // Equality is possible only when the two ranges overlap; the certain case is decided
            // from the size of their join.
            return range_t(truth(left.join(right).size() <= 1),
                           truth(!left.intersect(right).isEmpty()));
        case NEQ:
            return range_t(truth(left.intersect(right).isEmpty()),
                           truth(left.join(right).size() > 1));
        case GE:
            return range_t(truth(a >= d), truth(b >= c));
        case GT:
            return range_t(truth(a > d), truth(b > c));
        default:
            return std::nullopt;
    }
}

// The operator a compound assignment applies.
int32_t operatorOf(int32_t assignment) {
    switch (assignment) {
        case ASSPLUS:
            return PLUS;
        case ASSMINUS:
            return MINUS;
        case ASSDIV:
            return DIV;
        case ASSMOD:
            return MOD;
        case ASSMULT:
            return MULT;
        case ASSAND:
            return BIT_AND;
        case ASSOR:
            return BIT_OR;
        case ASSXOR:
            return BIT_XOR;
        case ASSLSHIFT:
            return BIT_LSHIFT;
        default:
            return BIT_RSHIFT;
    }
}

}  // namespace

// Without a scope symbol, the bounds are evaluated with no parameters bound.
range_t ExpressionAnalyser::getRange(const type_t& type) {
    return rangeOfType(type, nullptr);
}

// Range bounds are evaluated in the scope of `where`, so parameters bound there take effect.
// Wrapper kinds and arrays recurse into type[0], so an array yields its element range. Any other
// kind has no range and throws.
range_t ExpressionAnalyser::rangeOfType(const type_t& type, Symbol* where) {
    switch (type.getKind()) {
        case RANGE: {
            auto [lower, upper] = type.getRange();
            // The lower bound is evaluated in its own statement, so it is always evaluated before
            // the upper one; the order of evaluation of constructor arguments is unspecified.
            const int32_t low = compiler->evaluateIn(where, lower);
            return range_t(low, compiler->evaluateIn(where, upper));
        }
        case BOOL:
        case LOCATION:
            return range_t(0, 1);
        case CONST:
        case ARRAY:
        case LABEL:
        case REF:
        case URGENT:
        case COMMITTED:
        case META:
            return rangeOfType(type[0], where);
        default:
            throw UndefinedRangeException("getRange(type_t): " + type.toString());
    }
}

// Bounds are evaluated in the scope that encloses the declaration.
range_t ExpressionAnalyser::rangeOfDeclaration(Symbol* node) {
    return rangeOfType(node->type, node->parent);
}

// For a[i] and s.f, the base is resolved first. An array access yields the base's first child,
// whatever the index; a field is found by its index. The result is null when there is no scope or
// the symbol is not found.
Symbol* ExpressionAnalyser::resolveSymbol(const expression_t& e) {
    const int32_t kind = e.getKind();
    if (kind == ARRAY || kind == DOT) {
        Symbol* base = resolveSymbol(e[0]);
        while (base && base->reference) base = base->firstChild.get();
        if (!base) return nullptr;
        return kind == ARRAY ? base->firstChild.get() : base->findByIndex(e.getIndex());
    }
    return scope ? scope->find(e.getSymbol()) : nullptr;
}

range_t ExpressionAnalyser::getDeclaredRange(const expression_t& e) {
    Symbol* node = resolveSymbol(e);
    if (!node) {
        // An identifier without a layout node falls back to its declared type, evaluated without a
        // scope; any other unresolved expression throws.
        if (e.getKind() == IDENTIFIER) return rangeOfType(e.getSymbol().getType(), nullptr);
        throw UndefinedRangeException("getDeclaredRange: " + e.toString(false));
    }
    if (node->parameter) {
        // A parameter an instance leaves unbound admits its type's range.
        if (node->value.empty()) return rangeOfDeclaration(node);
        // A reference parameter takes the declared range of what it is bound to. A value parameter
        // takes the range of its bound expression.
        if (node->reference) {
            if (Symbol* target = resolveSymbol(node->value)) return rangeOfDeclaration(target);
        }
        return getRange(node->value);
    }
    if (node->type.is(CONST)) return rangeOfConstants(e);
    return rangeOfDeclaration(node);
}

// Collects every cell the expression may address, such as each element of a constant array under a
// variable index, and joins the constant values of those cells.
range_t ExpressionAnalyser::rangeOfConstants(const expression_t& e) {
    PlacementSet placements;
    collectPossibleIndex(e, placements);
    range_t values;
    for (const Placement& placement : placements) {
        Variable* variable = compiler->getVariable(placement.first);
        if (!variable->isConstant())
            throw Bug("Problem in getDeclaredRange(). Please report this.");
        values = values.join(range_t(variable->evaluate(nullptr)));
    }
    return values;
}

range_t ExpressionAnalyser::getRange(const expression_t& e) {
    const int32_t kind = e.getKind();
    if (isBinaryArithmetic(kind) || isComparison(kind)) return rangeOfBinary(e[0], kind, e[1]);
    if (isCompoundAssignment(kind)) {
        // The value stored must also fit the target's declared range. For example, with x in [0,
        // 10], x += 5 gives [5, 15] ∩ [0, 10] = [5, 10].
        return getDeclaredRange(e[0]).intersect(rangeOfBinary(e[0], operatorOf(kind), e[1]));
    }
    switch (kind) {
        case CONSTANT:
            return range_t(e.getValue());
        case IDENTIFIER:
        case ARRAY:
        case DOT:
            return getDeclaredRange(e);
        case NOT: {
            const range_t t = truthRange(getRange(e[0]));
            // The truth range is complemented: [1, 1] becomes [0, 0], and [0, 1] stays [0, 1].
            return range_t(1 - t.upper, 1 - t.lower);
        }
        case ASSIGN:
            return getDeclaredRange(e[0]).intersect(getRange(e[1]));
        case POSTINCREMENT:
        case POSTDECREMENT:
            // A post-increment or post-decrement yields the old value, so its range is the
            // operand's range.
            return getRange(e[0]);
        case PREINCREMENT: {
            const range_t d = getDeclaredRange(e[0]);
            // The incremented value lies above the declared lower bound; the upper bound stays the
            // declared one.
            return range_t(wrappingAdd(d.lower, 1), d.upper);
        }
        case PREDECREMENT: {
            const range_t d = getDeclaredRange(e[0]);
            return range_t(d.lower, wrappingAdd(d.upper, -1));
        }
        case UNARY_MINUS: {
            const range_t r = getRange(e[0]);
            return range_t(wrappingNegate(r.upper), wrappingNegate(r.lower));
        }
        case INLINEIF: {
            const range_t t = truthRange(getRange(e[0]));
            // A condition that is certainly true or certainly false selects one branch; otherwise
            // both branch ranges are joined.
            if (t.lower == 1) return getRange(e[1]);
            if (t.upper == 0) return getRange(e[2]);
            return getRange(e[1]).join(getRange(e[2]));
        }
        case COMMA:
            return getRange(e[1]);
        case FUNCALL: {
            // The result type's bounds belong to the function's scope.
            Symbol* function = resolveSymbol(e[0]);
            // When the function does not resolve, the result type is evaluated without a scope.
            return rangeOfType(e.getType(), function ? function->parent : nullptr);
        }
        default:
            throw UndefinedRangeException("getRange: " + e.toString(false));
    }
}

range_t ExpressionAnalyser::rangeOfBinary(const expression_t& left, int32_t op,
                                          const expression_t& right) {
    // Both operand ranges are computed before the operator is looked up, so an operand without a
    // range throws first.
    const range_t l = getRange(left);
    const range_t r = getRange(right);
    if (std::optional<range_t> result = combine(op, l, r)) return *result;
    throw UndefinedRangeException("rangeOfBinary: " + left.toString(false) + " " +
                                  right.toString(false));
}
