// PersistentVariables: collects, over one walk of a system document, the
// symbols whose modification is a side effect of an expression.
//
// Those are the variables of the global and template frames whose type is not
// constant, and the parameters of every instance (templates included) that are
// references or not constant. Locals, function parameters, select bindings and
// loop or quantifier variables are never presented by the walk, so they stay
// out. Fill it with TimedAutomataSystem::accept; the set only grows.
#pragma once

#include <set>

#include "modellang/system_visitor.h"

namespace KESTO {

class PersistentVariables : public SystemVisitor {
public:
    void visitVariable(variable_t& variable) override;
    void visitInstance(instance_t& instance) override;

    std::set<symbol_t> symbols;
};

}  // namespace KESTO
