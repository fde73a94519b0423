/*
 * Compares types for the checker at four levels of strictness: equivalence, assignability,
 * inline-if compatibility and identity. sameBounds and isSameScalarType sit beneath all four.
 * Array and record comparisons go through arraysRelated and fieldsRelated, which take the relation
 * to apply to element or field types, while array indices must always have equal range bounds.
 * Integral types match regardless of range under equivalence, assignability and inline-if
 * compatibility, but identity demands equal integer ranges.
 */
#include "modellang/typecheck/type_relations.h"

namespace KESTO {

namespace {

bool isQualifier(const type_t& t) {
    // These wrappers are stripped from either side by isSameScalarType before it compares.
    return t.getKind() == REF || t.getKind() == CONST || t.getKind() == META;
}

// Equal field counts and names, and the relation on every pair of field types
// (looked up through wrappers).
template <class Relation>
bool fieldsRelated(const type_t& a, const type_t& b, Relation relation) {
    // Fields are matched by position, so two records with the same fields in a different order do
    // not relate.
    if (a.fieldCount() != b.fieldCount()) return false;
    for (uint32_t i = 0; i < a.fieldCount(); ++i) {
        if (a.fieldName(i) != b.fieldName(i) || !relation(a.child(i), b.child(i))) return false;
    }
    return true;
}

// Equal index bounds, and the relation on the element types.
template <class Relation>
bool arraysRelated(const type_t& a, const type_t& b, Relation relation) {
    return sameBounds(a.arrayLength(), b.arrayLength()) && relation(a.child(), b.child());
}

}  // namespace

bool sameBounds(const type_t& a, const type_t& b) {
    // A non-range index type never matches; bounds are compared through expression_t::equal, lower
    // with lower and upper with upper.
    if (!a.is(RANGE) || !b.is(RANGE)) return false;
    auto [lowerA, upperA] = a.getRange();
    auto [lowerB, upperB] = b.getRange();
    return lowerA.equal(lowerB) && upperA.equal(upperB);
}

bool isSameScalarType(const type_t& a, const type_t& b) {
    if (isQualifier(a)) return isSameScalarType(a[0], b);
    if (isQualifier(b)) return isSameScalarType(a, b[0]);
    // Labelled scalar sets must carry the same first label, which distinguishes one named scalar
    // type from another.
    if (a.getKind() == LABEL && b.getKind() == LABEL) {
        return a.getLabel(0) == b.getLabel(0) && isSameScalarType(a[0], b[0]);
    }
    if (a.getKind() == SCALAR && b.getKind() == SCALAR) return true;
    if (a.getKind() == RANGE && b.getKind() == RANGE) {
        // A ranged scalar matches only when its underlying scalar and both bounds match.
        return isSameScalarType(a[0], b[0]) && sameBounds(a, b);
    }
    return false;
}

bool typesEquivalent(const type_t& a, const type_t& b) {
    if (a.isIntegral() && b.isIntegral()) return true;
    if (a.is(RECORD) && b.is(RECORD)) return fieldsRelated(a, b, typesEquivalent);
    if (a.is(ARRAY) && b.is(ARRAY)) return arraysRelated(a, b, typesEquivalent);
    if (a.is(SCALAR) && b.is(SCALAR)) return isSameScalarType(a, b);
    return false;
}

bool typesAssignable(const type_t& target, const type_t& source) {
    // A clock accepts any integral value, as in x = 5 for a clock x.
    if (target.is(CLOCK) && source.isIntegral()) return true;
    if (target.isIntegral() && source.isIntegral()) return true;
    if (target.is(RECORD) && source.is(RECORD)) {
        type_t t = target.strip();
        type_t s = source.strip();
        if (t.size() != s.size()) return false;
        for (uint32_t i = 0; i < t.size(); ++i) {
            // Fields are compared by position after strip: each needs the same label and a field
            // type assignable from the source's.
            if (t.getLabel(i) != s.getLabel(i) || !typesAssignable(t[i], s[i])) return false;
        }
        return true;
    }
    if (target.is(ARRAY) && source.is(ARRAY)) {
        // Array elements must be equivalent rather than merely assignable, so per-value rules such
        // as clock-from-integral do not carry over into arrays.
        return arraysRelated(target, source, typesEquivalent);
    }
    if (target.is(SCALAR) && source.is(SCALAR)) return isSameScalarType(target, source);
    return false;
}

bool typesIdentical(const type_t& a, const type_t& b) {
    // Here int[0,3] and int[0,4] are not identical, although typesEquivalent accepts them.
    if (a.is(INT) && b.is(INT)) return sameBounds(a, b);
    if ((a.is(BOOL) && b.is(BOOL)) || (a.is(CLOCK) && b.is(CLOCK))) return true;
    if (a.is(ARRAY) && b.is(ARRAY)) return arraysRelated(a, b, typesIdentical);
    if (a.is(RECORD) && b.is(RECORD)) return fieldsRelated(a, b, typesIdentical);
    if (a.is(SCALAR) && b.is(SCALAR)) return isSameScalarType(a, b);
    return false;
}

bool typesInlineIfCompatible(const type_t& a, const type_t& b) {
    if ((a.isIntegral() && b.isIntegral()) || (a.is(CLOCK) && b.is(CLOCK))) return true;
    if (a.is(CHANNEL) && b.is(CHANNEL)) {
        // Channels must agree on both the urgent and the broadcast flag; capability ordering plays
        // no part here.
        return a.is(URGENT) == b.is(URGENT) && a.is(BROADCAST) == b.is(BROADCAST);
    }
    if (a.is(ARRAY) && b.is(ARRAY)) return arraysRelated(a, b, typesEquivalent);
    if (a.is(RECORD) && b.is(RECORD)) return fieldsRelated(a, b, typesInlineIfCompatible);
    if (a.is(SCALAR) && b.is(SCALAR)) return isSameScalarType(a, b);
    return false;
}

}  // namespace KESTO
