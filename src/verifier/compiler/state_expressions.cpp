// Compiler: state expressions of invariants, guards and properties, and the
// normal form of clock comparisons.
#include <boost/format.hpp>

#include "dbm/bound.h"
#include "verifier/compiler/compiler.h"
#include "verifier/compiler/rewriting.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/logic_expressions.h"
#include "verifier/model/trivial_expressions.h"

using namespace KESTO;

namespace {

Bug unsupported(int32_t kind) {
    return Bug(boost::format("Operation %1% not supported.") % kind);
}

// Packs both clock terms, the bound, strictness, the clock sets the terms may denote, and the
// bound's range into one ClockExpr.
ExpressionRef clockExpr(ExpressionRef i, ExpressionRef j, ExpressionRef bound, bool strict,
                        const std::set<int32_t>& clocksOfI, const std::set<int32_t>& clocksOfJ,
                        const range_t& range, const position_t& position) {
    return ExpressionRef(
        new ClockExpr(ClockConstraint{std::move(i), std::move(j), std::move(bound), strict,
                                      clocksOfI, clocksOfJ, range.lower, range.upper, position}));
}

}  // namespace

// Integral expressions compile as plain values. Other comparisons are clock constraints and are
// normalised. AND, OR and NOT recurse, and quantifiers unfold over their bound's range.
ExpressionRef Compiler::makeExpression(const expression_t& e, const ExpressionRef& deadlock) {
    if (e.getType().isIntegral()) return compileValue(e);
    const int32_t kind = e.getKind();
    if (isComparison(kind)) return normaliseClockConstraint(e);
    switch (kind) {
        case AND: {
            ExpressionRef right = makeExpression(e[1], deadlock);
            ExpressionRef left = makeExpression(e[0], deadlock);
            return makeConjunction(left, right);
        }
        case OR: {
            ExpressionRef left = makeExpression(e[0], deadlock);
            ExpressionRef right = makeExpression(e[1], deadlock);
            return ExpressionRef(new OrExpr(std::move(left), std::move(right)));
        }
        case NOT:
            return makeExpression(e[0], deadlock)->negate();
        case FORALL:
        case EXISTS:
            return makeQuantified(e, deadlock);
        case DEADLOCK:
            // DEADLOCK stands for the expression the caller supplies; without one it is
            // unsupported.
            if (deadlock) return deadlock;
            throw unsupported(kind);
        default:
            throw unsupported(kind);
    }
}

// Instances for the bound values in increasing order, nested to the left.
ExpressionRef Compiler::makeQuantified(const expression_t& e, const ExpressionRef& deadlock) {
    const bool universal = e.getKind() == FORALL;
    const symbol_t bound = e[0].getSymbol();
    auto [lower, upper] = evaluateRange(bound.getType());
    // An empty range leaves nothing to check: forall gives true (1) and exists gives false (0).
    // Otherwise forall i:[0,2] becomes ((e0 ∧ e1) ∧ e2).
    if (upper < lower) return makeConstant(universal ? 1 : 0);
    ExpressionRef result = makeExpression(substituteConstant(e[1], bound, lower), deadlock);
    for (int64_t v = int64_t(lower) + 1; v <= upper; ++v) {
        ExpressionRef instance =
            makeExpression(substituteConstant(e[1], bound, static_cast<int32_t>(v)), deadlock);
        result = universal ? makeConjunction(result, instance)
                           : ExpressionRef(new OrExpr(std::move(result), std::move(instance)));
    }
    return result;
}

// Gathers the cells an operand may address and returns their possible values. For a clock term
// such as x[i], these are the clock indices it may denote.
std::set<int32_t> Compiler::possibleValues(const expression_t& operand) {
    PlacementSet placements;
    analyser->collectPossibleIndex(operand, placements);
    std::set<int32_t> cells;
    for (const Placement& placement : placements) cells.insert(placement.first);
    std::set<int32_t> values;
    evaluateVariables(cells, values);
    return values;
}

// Rewrites a clock comparison as i - j against a bound. A missing clock becomes the constant 0,
// the reference clock, and a missing offset becomes 0 with range [0, 0]. EQ becomes two non-strict
// constraints joined by AND, and NEQ becomes two strict ones joined by OR. GE and GT swap the
// clocks and negate the bound. For example, x - y >= 3 becomes y - x <= -3 with range [-3, -3].
ExpressionRef Compiler::normaliseClockConstraint(const expression_t& e) {
    ConstraintTerms terms;
    splitConstraintSide(terms, e[0], true);
    splitConstraintSide(terms, e[1], false);
    std::set<int32_t> clocksOfI;
    std::set<int32_t> clocksOfJ;
    ExpressionRef i;
    ExpressionRef j;
    if (terms.clock1.empty()) {
        i = makeConstant(0);
    } else {
        clocksOfI = possibleValues(terms.clock1);
        i = compileValue(terms.clock1);
    }
    if (terms.clock2.empty()) {
        j = makeConstant(0);
    } else {
        clocksOfJ = possibleValues(terms.clock2);
        j = compileValue(terms.clock2);
    }
    ExpressionRef bound;
    range_t range(0);
    if (terms.offset.empty()) {
        bound = makeConstant(0);
    } else {
        bound = compileValue(terms.offset);
        range = analyser->getRange(terms.offset);
    }
    const position_t& position = e.getPosition();
    // Every value the offset may take must be a representable DBM bound; otherwise compilation
    // stops at the comparison's position.
    if (!dbm::isBoundValueInRange(range.lower) || !dbm::isBoundValueInRange(range.upper)) {
        throw CompileError("$Out_of_range_clock_constraint", static_cast<int32_t>(position.start),
                           static_cast<int32_t>(position.end));
    }
    // x_j - x_i against -bound, for the comparisons that bound from below.
    const range_t negated(-range.upper, -range.lower);
    auto negatedBound = [&] {
        // The negated bound is built as the product -1 * bound.
        return ExpressionRef(new Product(ExpressionRef(new Constant(-1)), bound));
    };
    switch (e.getKind()) {
        case LT:
        case LE:
            return clockExpr(i, j, bound, e.getKind() == LT, clocksOfI, clocksOfJ, range, position);
        case EQ:
            return makeConjunction(
                clockExpr(i, j, bound, false, clocksOfI, clocksOfJ, range, position),
                clockExpr(j, i, negatedBound(), false, clocksOfJ, clocksOfI, negated, position));
        case NEQ:
            return ExpressionRef(new OrExpr(
                clockExpr(i, j, bound, true, clocksOfI, clocksOfJ, range, position),
                clockExpr(j, i, negatedBound(), true, clocksOfJ, clocksOfI, negated, position)));
        case GE:
        case GT:
            return clockExpr(j, i, negatedBound(), e.getKind() == GT, clocksOfJ, clocksOfI, negated,
                             position);
        default:
            throw Bug("Cannot normalise constraint of this kind");
    }
}
