// A location invariant taken apart: the conjunction of its clock and integer
// constraints, and the cost rates it sets.
//
// splitInvariant adds the pieces of a well-typed invariant (type invariant or
// invariant with rates) to the record, walking conjunctions left to right: a
// piece that is an invariant joins `clock` (under a new conjunction without
// source position or type), an equation between a rate c' and a value adds
// (c, value) to `rates`.
#pragma once

#include <utility>
#include <vector>

#include "modellang/expression.h"

namespace KESTO {

struct InvariantParts {
    std::vector<std::pair<expression_t, expression_t>> rates;  // (cost, rate)
    expression_t clock;                                        // empty when none
};

void splitInvariant(InvariantParts& parts, const expression_t& invariant);

}  // namespace KESTO
