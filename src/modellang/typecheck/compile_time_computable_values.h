// CompileTimeComputableValues: collects, over one walk of a system document,
// the symbols whose values are known before the state-space search.
//
// Those are the variables of the global and template frames whose type is
// constant, and the parameters of every instance (templates included) that are
// constant and passed by value. Everything the walk does not present (locals,
// function parameters, select bindings, loop and quantifier variables) stays
// out, so an expression reading one is not computable at compile time. Fill it
// with TimedAutomataSystem::accept; the set only grows.
#pragma once

#include <set>

#include "modellang/system_visitor.h"

namespace KESTO {

class CompileTimeComputableValues : public SystemVisitor {
public:
    void visitVariable(variable_t& variable) override;
    void visitInstance(instance_t& instance) override;

    std::set<symbol_t> symbols;
};

}  // namespace KESTO
