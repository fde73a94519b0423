#include "verifier/checker/property_builder.h"

#include <optional>

#include "modellang/kind.h"
#include "modellang/parser/parser.h"
#include "modellang/system.h"
#include "modellang/type_exception.h"

namespace {

// The type code of a path formula's kind, -1 for one the verifier does not
// check.
int32_t typeOf(KESTO::kind_t kind) {
    switch (kind) {
        case KESTO::AG:
            return PropertyType::always;
        case KESTO::EF:
            return PropertyType::reachable;
        case KESTO::EG:
            return PropertyType::potentially;
        case KESTO::AF:
            return PropertyType::inevitable;
        case KESTO::LEADSTO:
            return PropertyType::leadsTo;
        default:
            return -1;
    }
}

}  // namespace

PropertyBuilder::PropertyBuilder(KESTO::TimedAutomataSystem* document)
    : KESTO::ExpressionBuilder(document), checker(document) {}

int32_t PropertyBuilder::parse(const char* text) {
    properties.clear();
    // Each property takes the positions after the model's text again, so no
    // number of properties runs them out, nor grows the document's table.
    if (const std::optional<uint32_t> end = system->rewindPositions()) {
        KESTO::restartPositions(*end);
    }
    return KESTO::parsePropertyText(text, this);
}

void PropertyBuilder::property() {
    const KESTO::expression_t formula = exprStack.back();
    exprStack.pop(1);
    checker.checkProperty(formula);
    if (system->hasErrors()) return;

    const int32_t type = typeOf(formula.getKind());
    const bool deadlock = containsDeadlock(formula);
    const bool liveness = type == PropertyType::potentially || type == PropertyType::inevitable ||
                          type == PropertyType::leadsTo;
    if (liveness && deadlock) {
        throw KESTO::TypeException(
            "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula");
    }
    if (liveness && system->hasPriorities()) {
        throw KESTO::TypeException(
            "$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities");
    }
    if (deadlock && system->hasPriorities()) {
        throw KESTO::TypeException("$Cannot_handle_deadlock_predicate_for_models_with_priorities");
    }
    // A client's property must not end the program: an unchecked path
    // formula is an error of the document like the others.
    if (type == -1) throw KESTO::TypeException("$Invalid_property_type");

    const auto line = static_cast<int32_t>(system->findPosition(position.start).line);
    properties.push_back({line, static_cast<int32_t>(properties.size()), type, formula});
}

bool containsDeadlock(const KESTO::expression_t& expression) {
    if (expression.empty()) return false;
    if (expression.getKind() == KESTO::DEADLOCK) return true;
    for (uint32_t i = 0; i < expression.getSize(); ++i) {
        if (containsDeadlock(expression[i])) return true;
    }
    return false;
}
