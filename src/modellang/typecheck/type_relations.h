// Structural relations between two types, as the type checker compares them.
//
// Array sizes and range bounds compare by expression structure, never by
// value: int[0,N] and int[0,3] differ even when N is 3, and two integer ranges
// are never the same scalar type. Labels and field names compare as byte
// strings.
//   isSameScalarType: the same scalar set (through ref, const and meta, equal
//     labels, equal bounds).
//   typesEquivalent: what == and != may compare.
//   typesAssignable(target, source): what an assignment or initialiser accepts.
//   typesIdentical: the same type in every detail, integer ranges included.
//   typesInlineIfCompatible: what the two branches of an inline if may hold.
#pragma once

#include "modellang/type.h"

namespace KESTO {

bool isSameScalarType(const type_t& a, const type_t& b);
bool typesEquivalent(const type_t& a, const type_t& b);
bool typesAssignable(const type_t& target, const type_t& source);
bool typesIdentical(const type_t& a, const type_t& b);
bool typesInlineIfCompatible(const type_t& a, const type_t& b);

// Both types have a range on their child-0 chain with structurally equal
// lower and equal upper bounds.
bool sameBounds(const type_t& a, const type_t& b);

}  // namespace KESTO
