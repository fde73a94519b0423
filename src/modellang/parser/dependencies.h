// What array sizes and select ranges depend on: the closure of the symbols a
// bound reads, followed through the initialisers of the variables it reads.
//
// Both functions only add to the set. A symbol already in it is not followed
// again, so cyclic initialisers end. The builders fill a template's or an
// instance's `restricted` set with them.
#pragma once

#include <set>

#include "modellang/expression.h"

namespace KESTO {

// The symbols e reads, and transitively those that their initialisers read.
void collectDependencies(std::set<symbol_t>& into, const expression_t& e);

// collectDependencies of both bounds of every range anywhere in the type.
void collectRangeDependencies(std::set<symbol_t>& into, const type_t& type);

}  // namespace KESTO
