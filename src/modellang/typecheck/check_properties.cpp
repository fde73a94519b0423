// Property formulas.
#include "modellang/typecheck/type_checker.h"
#include "modellang/typecheck/type_predicates.h"

namespace KESTO {

void TypeChecker::checkProperty(expression_t property) {
    if (property.empty() || !checkExpression(property)) return;
    if (!isFreeOfSideEffects(property)) {
        errorAt(property, "$Property_ must_be_side-effect_free");
    }
    // The formula kind itself: a bare state condition needs a path quantifier.
    const bool pathFormula = property.getType().is(FORMULA);
    if (!pathFormula) errorAt(property, "$Property_must_be_a_valid_formula");
    if (!pathFormula || property.getKind() == CONTROL) return;
    for (uint32_t i = 0; i < property.getSize(); ++i) {
        if (!hasConstraintType(property[i])) {
            errorAt(property[i], "$Nesting_of_path_quantifiers_is_not_allowed");
        }
    }
}

}  // namespace KESTO
