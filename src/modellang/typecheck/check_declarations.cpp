// Declared types, initialisers, and the variables of the global and template
// frames.
#include <vector>

#include "modellang/typecheck/type_checker.h"
#include "modellang/typecheck/type_predicates.h"
#include "modellang/typecheck/type_relations.h"

namespace KESTO {

// Walks a declared type recursively by node kind. constantOrMeta is true once a const or meta
// prefix, or a record, lies above the node. It makes a node of any kind not listed in the switch
// an error, while int and bool are always accepted.
void TypeChecker::checkDeclaredType(const type_t& type, bool constantOrMeta) {
    switch (type.getKind()) {
        case CONST:
        case META:
            checkDeclaredType(type[0], true);
            break;
        case ARRAY: {
            // The array size is carried as a type. Only a range size, such as int[0,N-1], is
            // accepted, and the element type is checked even after a bad size.
            type_t size = type.arrayLength();
            if (size.is(RANGE)) {
                checkDeclaredType(size, false);
            } else {
                errorAtType(type, "$Invalid_array_size");
            }
            checkDeclaredType(type[0], constantOrMeta);
            break;
        }
        case INT:
        case BOOL:
            break;
        case RANGE: {
            // is() looks through ranges to the base type, so int[0,3] passes here and a range over
            // a clock does not.
            if (!type.is(INT) && !type.is(SCALAR)) {
                errorAtType(type, "$Range_over_this_type_not_allowed");
            }
            auto [lower, upper] = type.getRange();
            // Both bounds are checked even when the base type was reported. A bound that fails
            // typing skips only its own two checks.
            for (const expression_t& bound : {lower, upper}) {
                if (!checkExpression(bound)) continue;
                if (!hasIntType(bound)) errorAt(bound, "$Integer_expected");
                if (!isComputableAtCompileTime(bound)) {
                    errorAt(bound, "$Must_be_computable_at_compile_time");
                }
            }
            break;
        }
        case LABEL:
            checkDeclaredType(type[0], constantOrMeta);
            break;
        case RECORD:
            // Each record field is checked with the flag set, so a field of any kind not listed in
            // the switch is reported as unable to be declared const or meta.
            for (uint32_t i = 0; i < type.size(); ++i) checkDeclaredType(type.child(i), true);
            break;
        case REF:
            if (!type.isIntegral() && !type.is(ARRAY) && !type.is(RECORD) && !type.is(CHANNEL) &&
                !type.is(CLOCK) && !type.is(SCALAR)) {
                errorAtType(type, "$Reference_to_this_type_not_allowed");
            }
            checkDeclaredType(type[0], constantOrMeta);
            break;
        case URGENT:
            if (!type.is(LOCATION) && !type.is(CHANNEL)) {
                errorAtType(type, "$Prefix_urgent_only_allowed_for_locations_and_channels");
            }
            checkDeclaredType(type[0], constantOrMeta);
            break;
        case COMMITTED:
            if (!type.is(LOCATION)) {
                errorAtType(type, "$Prefix_committed_only_allowed_for_locations");
            }
            checkDeclaredType(type[0], constantOrMeta);
            break;
        case BROADCAST:
            if (!type.is(CHANNEL)) errorAtType(type, "$Prefix_broadcast_only_allowed_for_channels");
            checkDeclaredType(type[0], constantOrMeta);
            break;
        default:
            if (constantOrMeta) errorAtType(type, "$This_type_cannot_be_declared_const_or meta");
            break;
    }
}

// Returns init unchanged when its type can already be assigned. Otherwise it rebuilds a list
// initialiser against an array or record type, recursing into each element so that nested lists
// are rebuilt too. The rebuilt LIST carries the target type.
expression_t TypeChecker::buildInitialiser(const type_t& type, const expression_t& init) {
    // The type of a list initialiser holds, as child labels, the field names written in it.
    type_t given = init.getType();
    if (typesAssignable(type, given)) return init;
    const bool isList = init.getKind() == LIST;
    const uint32_t count = isList ? init.getSize() : 0;

    if (isList && type.is(ARRAY)) {
        type_t element = type.child();
        std::vector<expression_t> elements;
        for (uint32_t i = 0; i < count; ++i) {
            if (!given.getLabel(i).empty()) {
                errorAt(init[i], "$Field_name_not_allowed_in_array_initialiser");
            }
            elements.push_back(buildInitialiser(element, init[i]));
        }
        return expression_t::makeNary(LIST, elements, init.getPosition(), type);
    }

    // A list for anything but an array or a record has no slots to fill.
    if (isList && type.is(RECORD)) {
        const uint32_t fields = type.fieldCount();
        // Slots start empty, and an empty slot marks a field that no element has filled yet.
        std::vector<expression_t> slots(fields);
        uint32_t field = 0;
        // Elements fill fields in order, and a label jumps to its named field. With record {a, b,
        // c} and {b: 1, 2}, 1 fills b, 2 fills c, and a stays empty, so the initialiser is
        // reported incomplete.
        for (uint32_t k = 0; k < count; ++k) {
            const std::string& label = given.getLabel(k);
            if (!label.empty()) {
                const int32_t index = type.findIndexOf(label);
                if (index < 0) {
                    errorAt(init[k], "$Unknown_field");
                    // An unknown field or too many elements stops the loop. A duplicate field is
                    // reported and the loop goes on with the next field.
                    break;
                }
                field = static_cast<uint32_t>(index);
            }
            if (field >= fields) {
                errorAt(init[k], "$Too_many_elements_in_initialiser");
                break;
            }
            if (slots[field].empty()) {
                slots[field] = buildInitialiser(type.child(field), init[k]);
            } else {
                errorAt(init[k], "$Multiple_initialisers_for_field");
            }
            ++field;
        }
        // Reports at most one incomplete-initialiser error, even when several fields are missing.
        for (const expression_t& slot : slots) {
            if (slot.empty()) {
                errorAt(init, "$Incomplete_initialiser");
                break;
            }
        }
        return expression_t::makeNary(LIST, slots, init.getPosition(), type);
    }

    // Reached for any init that is neither assignable nor a list for an array or a record, for
    // example a list given for an int.
    errorAt(init, "$Invalid_initialiser");
    return init;
}

// Checks the declared type before the initialiser. An initialiser that passes every check is
// replaced by its rebuilt form from buildInitialiser.
void TypeChecker::visitVariable(variable_t& variable) {
    type_t type = variable.uid.getType();
    checkDeclaredType(type, false);
    if (variable.expr.empty() || !checkExpression(variable.expr)) return;
    if (!isComputableAtCompileTime(variable.expr)) {
        errorAt(variable.expr, "$Must_be_computable_at_compile_time");
    } else if (!isFreeOfSideEffects(variable.expr)) {
        errorAt(variable.expr, "$Initialiser_must_be_side-effect_free");
    } else {
        variable.expr = buildInitialiser(type, variable.expr);
    }
}

}  // namespace KESTO
