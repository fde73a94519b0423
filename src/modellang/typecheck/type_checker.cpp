// The checker's construction, its reporting, the expression properties that
// read the collected symbol sets, and the argument check.
#include "modellang/typecheck/type_checker.h"

#include "modellang/typecheck/type_predicates.h"
#include "modellang/typecheck/type_relations.h"

namespace KESTO {

namespace {

// True when the position equals a default-constructed one, the position a node without source text
// carries.
bool hasDefaultPosition(const type_t& type) {
    const position_t p = type.getPosition();
    const position_t none;
    return p.start == none.start && p.end == none.end;
}

}  // namespace

TypeChecker::TypeChecker(TimedAutomataSystem* document) : document(document) {
    // Both sets are filled before any checking, so the side-effect and compile-time tests see
    // every collected symbol wherever it is declared.
    document->accept(persistent);
    document->accept(compileTimeValues);
    // The before- and after-update expressions are typed here, once for each checker constructed.
    checkExpression(document->getBeforeUpdate());
    checkExpression(document->getAfterUpdate());
}

void TypeChecker::errorAt(const expression_t& expr, const std::string& message) {
    document->addError(expr.getPosition().start, expr.getPosition().end, message);
}

void TypeChecker::errorAtType(const type_t& type, const std::string& message) {
    // The front end wraps loop, select and reference types in prefixes of its
    // own that have no source text; the type written under them stands for
    // them.
    type_t written = type;
    // The loop stops at the first node that has a position or is not a wrapper. For example, a
    // position-less REF over a written int[0,3] places the error at the int[0,3] text.
    while (hasDefaultPosition(written) && (written.isPrefix() || written.getKind() == REF)) {
        written = written[0];
    }
    document->addError(written.getPosition().start, written.getPosition().end, message);
}

void TypeChecker::warningAt(const expression_t& expr, const std::string& message) {
    document->addWarning(expr.getPosition().start, expr.getPosition().end, message);
}

bool TypeChecker::isFreeOfSideEffects(const expression_t& expr) const {
    // Writes to locals or function parameters do not count, since neither is in the persistent
    // set.
    return !expr.writesSomething(persistent.symbols);
}

bool TypeChecker::isFixedReference(const expression_t& expr) const {
    const int32_t kind = expr.getKind();
    // Assignments, pre-increments and field accesses denote what their first operand denotes.
    if (isAssignment(kind) || kind == PREINCREMENT || kind == PREDECREMENT || kind == DOT) {
        return isFixedReference(expr[0]);
    }
    switch (kind) {
        case IDENTIFIER:
            return isFullyModifiableType(expr.getType());
        case ARRAY:
            // The index must read no persistent symbol: a[2] qualifies when a is fully modifiable,
            // while a[i] with a global variable i does not. Inline-if falls to the default and is
            // never fixed.
            return isFixedReference(expr[0]) && !expr[1].readsAnyOf(persistent.symbols);
        case COMMA:
            return isFixedReference(expr[1]);
        default:
            return false;
    }
}

bool TypeChecker::isCompileTimeValue(const symbol_t& symbol) const {
    return compileTimeValues.symbols.count(symbol) > 0;
}

bool TypeChecker::isComputableAtCompileTime(const expression_t& expr) const {
    std::set<symbol_t> reads;
    expr.gatherReads(reads);
    for (const symbol_t& symbol : reads) {
        // Function symbols are exempt. Any other read outside the compile-time set, such as a
        // local, a parameter or a non-constant global, fails. A literal reads nothing and passes.
        if (!symbol.getType().is(FUNCTION) && !isCompileTimeValue(symbol)) return false;
    }
    return true;
}

bool TypeChecker::checkArgument(type_t parameter, const expression_t& argument) {
    const bool ref = parameter.is(REF);
    const bool lvalue = isWritableLValue(argument);
    type_t arg = argument.getType();
    if (!ref) {
        // By value, booleans and integers convert into each other.
        if (parameter.is(INT) && arg.is(BOOL)) {
            // A bool passed by value for an int is treated as int[0,1], and an int passed for a
            // bool as a bool.
            arg = type_t::makeRange(type_t::makePrimitive(INT),
                                    expression_t::makeConstant(0, position_t()),
                                    expression_t::makeConstant(1, position_t()), position_t());
        } else if (parameter.is(BOOL) && arg.is(INT)) {
            arg = type_t::makePrimitive(BOOL);
        }
    } else if (!isConstantType(parameter) && !lvalue) {
        errorAt(argument, "$Reference_parameter_requires_left_value_argument");
        return false;
    }

    // Array levels are peeled in parallel, and at each level both indices must be integer ranges
    // with equal bounds or the same scalar set. Example: int a[3] passed for int p[4] fails. A
    // difference in array depth falls to the element tests below.
    while (parameter.is(ARRAY) && arg.is(ARRAY)) {
        type_t p = parameter.arrayLength();
        type_t a = arg.arrayLength();
        const bool sameSize = (p.is(INT) && a.is(INT) && sameBounds(p, a)) ||
                              (p.is(SCALAR) && a.is(SCALAR) && isSameScalarType(p, a));
        if (!sameSize) {
            errorAt(argument, "$Incompatible_type");
            return false;
        }
        parameter = parameter.child();
        arg = arg.child();
    }

    if ((parameter.is(CLOCK) && arg.is(CLOCK)) || (parameter.is(BOOL) && arg.is(BOOL))) {
        return true;
    }
    if (parameter.is(INT) && arg.is(INT)) {
        // Range bounds matter only when an lvalue is passed by reference; by value, any integer
        // range is accepted.
        if (ref && lvalue && parameter.is(RANGE) && arg.is(RANGE) && !sameBounds(parameter, arg)) {
            errorAt(argument, "$Range_of_argument_does_not_match_range_of_formal_parameter");
            return false;
        }
        return true;
    }
    if (parameter.is(CHANNEL) && arg.is(CHANNEL)) {
        // Reported, yet accepted.
        if (channelCapability(arg) < channelCapability(parameter)) {
            errorAt(argument, "$Incompatible_channel_type");
        }
        return true;
    }
    bool accepted = false;
    if (parameter.is(RECORD) && arg.is(RECORD)) {
        // A record passed by reference from an lvalue needs matching field names and compatible
        // field types; otherwise assignability decides.
        accepted = ref && lvalue ? typesInlineIfCompatible(arg, parameter)
                                 : typesAssignable(parameter, arg);
    } else if (parameter.is(SCALAR) && arg.is(SCALAR)) {
        accepted = isSameScalarType(arg, parameter);
    }
    // Any other pairing, such as a clock passed for an int, ends here with an error.
    if (!accepted) errorAt(argument, "$Incompatible_argument");
    return accepted;
}

}  // namespace KESTO
