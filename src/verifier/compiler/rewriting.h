// Rewrites of model expressions shared by the compiler's passes. None
// changes the expression it is given: results are new nodes or shared ones.
#pragma once

#include <cstdint>

#include "modellang/expression.h"

// One clock comparison as clock1 - clock2 compared with offset; each part
// may be empty (no clock: the reference clock; no offset: 0).
struct ConstraintTerms {
    KESTO::expression_t clock1;
    KESTO::expression_t clock2;
    KESTO::expression_t offset;
};

// Adds one side of a comparison to the terms: integer terms go to the offset
// (negated on the left side), a clock term to clock1 (left) or clock2
// (right); sums and differences are split.
void splitConstraintSide(ConstraintTerms& terms, const KESTO::expression_t& side, bool left);

// A copy with every identifier of the symbol replaced by the constant, at
// the identifier's position.
KESTO::expression_t substituteConstant(const KESTO::expression_t& e, const KESTO::symbol_t& symbol,
                                       int32_t value);

// The conjunction of the clock conditions of a guard; empty when it has none.
KESTO::expression_t extractClockConstraints(const KESTO::expression_t& guard);
