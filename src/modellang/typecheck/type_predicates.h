// The type checker's vocabulary of single-type tests.
//
// The has*Type tests read only the type recorded in an expression node (after
// TypeChecker::checkExpression); a node without a type passes none of them.
// The type-tree tests walk a declared or recorded type by each node's own kind:
// value types are what variables hold (clocks, integers, booleans, scalars,
// costs, and arrays and records of them; channels, locations, void, functions
// and processes are not); a fully modifiable one has no const prefix on any
// path to a leaf; a returnable one is an integer, boolean or scalar, possibly
// ranged, labelled or in a record. isWritableLValue tells whether an
// expression denotes something an assignment may change. isConstantType, a
// const prefix on every path, is declared with type_t: the write sets of
// expressions use it too.
#pragma once

#include <cstdint>

#include "modellang/expression.h"

namespace KESTO {

bool hasCostType(const expression_t& e);
bool hasVoidType(const expression_t& e);
bool hasIntType(const expression_t& e);  // a bool does not count
bool hasIntegralType(const expression_t& e);
bool hasClockType(const expression_t& e);
bool hasDiffType(const expression_t& e);
bool hasInvariantType(const expression_t& e);
bool hasGuardType(const expression_t& e);
bool hasConstraintType(const expression_t& e);
bool hasFormulaType(const expression_t& e);
bool hasInvariantOrRateType(const expression_t& e);

bool isValueType(const type_t& type);
bool isFullyModifiableType(const type_t& type);
bool isReturnableType(const type_t& type);
// 0 urgent, 1 broadcast, 2 plain: a channel may stand for a parameter of an
// equal or lower capability.
int32_t channelCapability(const type_t& type);

bool isWritableLValue(const expression_t& e);

}  // namespace KESTO
