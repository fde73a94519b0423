// Any bytes as a list of properties over a loaded model: parsed and
// type-checked by the model checker's property builder, and what passes is
// compiled into state expressions over the compiled model.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz_input.h"
#include "verifier/checker/property_builder.h"

namespace {

KESTO::TimedAutomataSystem document;
fuzz::Compiled model;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model = fuzz::compileTestModel("train_gate.xml", document);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    document.clearErrors();
    PropertyBuilder builder(&document);
    try {
        builder.parse(fuzz::text(data, size).c_str());
        // The deadlock predicate needs the checker's pipeline; the rest
        // compiles alone.
        for (const PropertyRecord& record : builder.getProperties()) {
            for (uint32_t side = 0; side < record.formula.getSize(); ++side) {
                if (!containsDeadlock(record.formula[side])) {
                    model.compiler->makeExpression(record.formula[side], ExpressionRef());
                }
            }
        }
    } catch (const std::exception&) {
    }
    document.clearErrors();
    return 0;
}
