/*
 * Implements the single-type tests the type checker relies on. The has*Type functions read only
 * the type recorded in an expression node, while the is*Type predicates walk a type tree by each
 * node's kind. Records are tested field by field through everyField, and wrapper nodes defer to
 * their first child. isWritableLValue follows an expression down to the object it names and
 * applies isFullyModifiableType there.
 */
#include "modellang/typecheck/type_predicates.h"

#include "modellang/typecheck/type_relations.h"

namespace KESTO {

namespace {

// The test holds for every child of a record node.
template <class Test>
bool everyField(const type_t& record, Test test) {
    // A record with no fields passes any test.
    for (uint32_t i = 0; i < record.size(); ++i) {
        if (!test(record[i])) return false;
    }
    return true;
}

}  // namespace

bool hasCostType(const expression_t& e) {
    return e.getType().is(COST);
}
bool hasVoidType(const expression_t& e) {
    return e.getType().is(VOID_TYPE);
}
bool hasIntType(const expression_t& e) {
    return e.getType().is(INT);
}
bool hasIntegralType(const expression_t& e) {
    return e.getType().isIntegral();
}
bool hasClockType(const expression_t& e) {
    return e.getType().is(CLOCK);
}
bool hasDiffType(const expression_t& e) {
    return e.getType().is(DIFF);
}
bool hasInvariantType(const expression_t& e) {
    return e.getType().isInvariant();
}
bool hasGuardType(const expression_t& e) {
    return e.getType().isGuard();
}
bool hasConstraintType(const expression_t& e) {
    return e.getType().isConstraint();
}
bool hasFormulaType(const expression_t& e) {
    return e.getType().isFormula();
}
bool hasInvariantOrRateType(const expression_t& e) {
    // Accepts both a plain invariant and an invariant carrying cost rates.
    return e.getType().isInvariant() || e.getType().is(INVARIANT_WR);
}

// Arrays are judged by their element type, and records by every field.
bool isValueType(const type_t& type) {
    switch (type.getKind()) {
        case ARRAY:
            return isValueType(type[0]);
        case RECORD:
            return everyField(type, isValueType);
        case CLOCK:
        case INT:
        case BOOL:
        case SCALAR:
        case COST:
            return true;
        // Their first child is a member, a parameter or a return type, which
        // says nothing about the value of the whole.
        case FUNCTION:
        case PROCESS:
        case PROCESSSET:
        case INSTANCE:
            return false;
        default:
            // Any other kind passes only through its first child, so a childless node of an
            // unlisted kind fails.
            return type.size() > 0 && isValueType(type[0]);
    }
}

bool isFullyModifiableType(const type_t& type) {
    // A const anywhere on a path to a leaf fails the whole type; leaves and arrays pass when their
    // child does.
    if (type.getKind() == CONST) return false;
    if (type.getKind() == RECORD) return everyField(type, isFullyModifiableType);
    return type.size() == 0 || isFullyModifiableType(type[0]);
}

bool isReturnableType(const type_t& type) {
    // Only RANGE and LABEL are looked through; any other wrapper falls to the default and fails.
    // For example, int[0,5] passes via RANGE to INT, while arrays, clocks and channels fail.
    switch (type.getKind()) {
        case RANGE:
        case LABEL:
            return isReturnableType(type[0]);
        case RECORD:
            return everyField(type, isReturnableType);
        case INT:
        case BOOL:
        case SCALAR:
            return true;
        default:
            return false;
    }
}

int32_t channelCapability(const type_t& type) {
    // Urgent is tested first, so a type that is both urgent and broadcast counts as 0.
    if (type.is(URGENT)) return 0;
    if (type.is(BROADCAST)) return 1;
    return 2;
}

bool isWritableLValue(const expression_t& e) {
    const int32_t kind = e.getKind();
    // Assignment results, pre-increments, subscripts and field accesses are writable when their
    // first operand is. Unlike isFixedReference, the index of a subscript may read state.
    if (isAssignment(kind) || kind == PREINCREMENT || kind == PREDECREMENT || kind == ARRAY ||
        kind == DOT) {
        return isWritableLValue(e[0]);
    }
    switch (kind) {
        case IDENTIFIER:
            return isFullyModifiableType(e.getType());
        case INLINEIF:
            // Both branches must be writable and of identical type, so c ? a : b fails when a is
            // int[0,3] and b is int[0,4].
            return isWritableLValue(e[1]) && isWritableLValue(e[2]) &&
                   typesIdentical(e[1].getType(), e[2].getType());
        case COMMA:
            return isWritableLValue(e[1]);
        default:
            return false;
    }
}

}  // namespace KESTO
