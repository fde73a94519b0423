// The two symbol collectors the type checker runs before it checks anything.
#include "modellang/declarations.h"
#include "modellang/instance.h"
#include "modellang/typecheck/compile_time_computable_values.h"
#include "modellang/typecheck/persistent_variables.h"
#include "modellang/typecheck/type_predicates.h"

namespace KESTO {

namespace {

// Every symbol of the instance's parameter frame that passes the test.
template <class Test>
void collectParameters(const instance_t& instance, std::set<symbol_t>& into, Test test) {
    // Parameters are visited in frame order; the set ignores a symbol already present, so repeated
    // visits add nothing.
    for (uint32_t i = 0; i < instance.parameters.getSize(); ++i) {
        symbol_t parameter = instance.parameters.getSymbol(static_cast<int32_t>(i));
        if (test(parameter.getType())) into.insert(parameter);
    }
}

}  // namespace

void PersistentVariables::visitVariable(variable_t& variable) {
    if (!isConstantType(variable.uid.getType())) symbols.insert(variable.uid);
}

void PersistentVariables::visitInstance(instance_t& instance) {
    // A constant reference parameter lands here, not among the compile-time values, whose test
    // excludes REF.
    collectParameters(instance, symbols,
                      [](const type_t& t) { return t.is(REF) || !isConstantType(t); });
}

void CompileTimeComputableValues::visitVariable(variable_t& variable) {
    // Together with PersistentVariables::visitVariable, each variable lands in exactly one of the
    // two sets.
    if (isConstantType(variable.uid.getType())) symbols.insert(variable.uid);
}

void CompileTimeComputableValues::visitInstance(instance_t& instance) {
    collectParameters(instance, symbols,
                      [](const type_t& t) { return !t.is(REF) && isConstantType(t); });
}

}  // namespace KESTO
