// SystemBuilder: variables, type definitions, arrays, records, initialisers,
// parameters and progress measures.
#include <stdexcept>

#include "modellang/parser/dependencies.h"
#include "modellang/parser/system_builder.h"
#include "modellang/system.h"

namespace KESTO {

namespace {

// Whether a value of the type can be written down: integers and booleans, and
// arrays (not over scalar sets) and records of them.
bool allowsInitialiser(type_t type) {
    type = type.strip();
    if (type.getKind() == ARRAY) {
        // An array qualifies only if its index is not a scalar set and its element type qualifies,
        // checked recursively: int[3][2] recurses through both dimensions down to int.
        return !type.arrayLength().is(SCALAR) && allowsInitialiser(type.child());
    }
    if (type.getKind() == RECORD) {
        // A record qualifies only when every field does, and the first field that fails ends the
        // check.
        for (uint32_t i = 0; i < type.size(); ++i) {
            if (!allowsInitialiser(type[i])) return false;
        }
        return true;
    }
    return type.isIntegral();
}

// Whether CONST stands at the top, in any record field or, for other kinds, down the first child.
// Unlike allowsInitialiser it does not strip the type first.
bool containsConst(const type_t& type) {
    if (type.getKind() == CONST) return true;
    if (type.getKind() == RECORD) {
        for (uint32_t i = 0; i < type.size(); ++i) {
            if (containsConst(type[i])) return true;
        }
        return false;
    }
    // A type with no children ends the search with false. Any other kind is searched through its
    // first child only.
    return type.size() > 0 && containsConst(type[0]);
}

}  // namespace

void SystemBuilder::typeArrayOfSize(int32_t depth) {
    // The size n becomes the index type int[0, n - 1].
    expression_t size = popExpression();
    // The lower bound 0 is pushed below the size, and size - 1 is built on top of it. The stack
    // then holds both bounds for typeBoundedInt: a size of 5 gives int[0, 4].
    exprNar(0);
    exprStack.push_back(size);
    exprNar(1);
    exprBinary(MINUS);
    typeBoundedInt(PREFIX_NONE);
    // The new index type now sits on the type stack above the element, so the element is one entry
    // further down than before.
    typeArrayOfType(depth + 1);
}

void SystemBuilder::typeArrayOfType(int32_t depth) {
    type_t index = popType();
    // depth counts from the top of typeStack after the index is popped: 1 is the top entry. The
    // element is rewritten in place, so each further dimension wraps the array already built.
    if (depth < 1 || static_cast<size_t>(depth) > typeStack.size()) {
        throw std::logic_error("Type stack underflow");
    }
    type_t& element = typeStack[typeStack.size() - static_cast<size_t>(depth)];
    element = type_t::makeArray(element, index, position);
    if (currentTemplate != nullptr) collectRangeDependencies(currentTemplate->restricted, index);
    // The error is reported, but the array type is still built over the given index.
    if (!index.is(RANGE) || (!index.is(INT) && !index.is(SCALAR))) {
        error("$Array_must_be_defined_over_an_integer_range_or_a_scalar_set");
    }
}

void SystemBuilder::structField(const char* name) {
    type_t type = popType();
    // A CONST field is reported but still collected, so typeStruct's count still matches.
    if (type.is(CONST)) error("$Constant_fields_not_allowed_in_struct");
    fieldTypes.push_back(type);
    fieldNames.push_back(name);
    // Array dimensions are stripped first, so an array of records, scalar sets or integers is
    // accepted like its element type.
    type_t base = type.stripArray();
    if (base.getKind() != RECORD && !base.is(SCALAR) && !base.isIntegral()) {
        error("$Invalid_type_in_structure");
    }
}

void SystemBuilder::typeStruct(int32_t prefix, int32_t fields) {
    // Only the record's own fields: those of an enclosing record stay.
    const size_t n = static_cast<size_t>(fields);
    // Only the last n collected fields are taken. With 2 fields of an outer record pending and an
    // inner record of 3, the inner one takes the last 3 and leaves 2.
    if (n > fieldTypes.size()) throw std::logic_error("Record field underflow");
    const auto first = static_cast<std::ptrdiff_t>(fieldTypes.size() - n);
    std::vector<type_t> types(fieldTypes.begin() + first, fieldTypes.end());
    std::vector<std::string> names(fieldNames.begin() + first, fieldNames.end());
    fieldTypes.resize(fieldTypes.size() - n);
    fieldNames.resize(fieldNames.size() - n);
    // The prefix, such as a constant marker, applies to the whole record.
    typeStack.push_back(applyPrefix(prefix, type_t::makeRecord(types, names, position)));
}

void SystemBuilder::declTypeDef(const char* name) {
    type_t type = popType();
    // The typedef goes into the innermost frame.
    frames.back().addSymbol(name, type_t::makeTypeDef(name, type, position));
}

void SystemBuilder::declVar(const char* name, bool hasInit) {
    // The initialiser was pushed after the type, so it is popped first.
    expression_t init = hasInit ? popExpression() : expression_t();
    type_t type = popType();
    if (hasInit && !allowsInitialiser(type)) error("$Cannot_have_initialiser");
    if (!hasInit && containsConst(type)) error("$Constants_must_have_an_initialiser");
    // Outside a function the variable goes to the open template's declarations or to the globals.
    if (currentFunction == nullptr) {
        system->addVariable(getCurrentDeclarations(), type, name, init);
        return;
    }
    // The error is reported, but the variable is still added to the function.
    if (!allowsInitialiser(type)) error("$Type_is_not_allowed_in_functions");
    system->addVariableToFunction(*currentFunction, frames.back(), type, name, init);
}

void SystemBuilder::declFieldInit(const char* name) {
    expression_t& top = topExpression();
    // The field name rides on the expression's type as a label until declInitialieserList takes it
    // off.
    top.setType(type_t::makeLabel(top.getType(), name, position));
}

void SystemBuilder::declInitialieserList(int32_t count) {
    std::vector<expression_t> elements = popExpressions(static_cast<size_t>(count));
    std::vector<type_t> types;
    std::vector<std::string> names;
    for (expression_t& element : elements) {
        // Each element's type carries its field name (declFieldInit).
        type_t labelled = element.getType();
        // An element without a label gets an empty name. For {x: 1, 2} the record type has the
        // names "x" and "".
        const bool named = labelled.getKind() == LABEL;
        types.push_back(named ? labelled[0] : labelled);
        names.push_back(named ? labelled.getLabel(0) : std::string());
        element.setType(types.back());
    }
    pushExpression(expression_t::makeNary(LIST, elements, position,
                                          type_t::makeRecord(types, names, position)));
}

void SystemBuilder::declParameter(const char* name, bool byReference) {
    type_t type = popType();
    // Parameters collect in params until a function, template or instantiation takes them over.
    if (byReference) type = type.makePrefix(REF, position_t());
    params.addSymbol(name, type);
}

void SystemBuilder::declProgress(bool hasGuard) {
    expression_t measure = popExpression();
    // The measure was pushed last, so the guard comes off below it.
    expression_t guard = hasGuard ? popExpression() : expression_t();
    system->addProgress(getCurrentDeclarations(), guard, measure);
}

}  // namespace KESTO
