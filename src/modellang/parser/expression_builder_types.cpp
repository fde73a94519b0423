// The type operations and name queries of ExpressionBuilder.
#include <stdexcept>
#include <string>

#include "modellang/parser/dependencies.h"
#include "modellang/parser/expression_builder.h"
#include "modellang/system.h"
#include "modellang/type_exception.h"

namespace KESTO {

type_t ExpressionBuilder::applyPrefix(int32_t prefix, type_t type) const {
    switch (prefix) {
        case PREFIX_CONST:
            return type.makePrefix(CONST, position);
        case PREFIX_URGENT:
            return type.makePrefix(URGENT, position);
        case PREFIX_BROADCAST:
            return type.makePrefix(BROADCAST, position);
        case PREFIX_URGENT_BROADCAST:
            // URGENT is applied first and BROADCAST wraps it, so the outermost prefix is
            // BROADCAST.
            return type.makePrefix(URGENT, position).makePrefix(BROADCAST, position);
        case PREFIX_META:
            return type.makePrefix(META, position);
        default:
            return type;
    }
}

type_t ExpressionBuilder::readOnly(type_t type) {
    // A type that is already constant is returned unchanged, so no second CONST prefix is stacked
    // on it.
    return type.is(CONST) ? type : type.makePrefix(CONST, position_t());
}

void ExpressionBuilder::typeDuplicate() {
    if (typeStack.empty()) throw std::logic_error("Type stack underflow");
    typeStack.push_back(typeStack.back());
}

void ExpressionBuilder::typePop() {
    popType();
}

void ExpressionBuilder::typeBool(int32_t prefix) {
    typeStack.push_back(applyPrefix(prefix, type_t::makePrimitive(BOOL, position)));
}

void ExpressionBuilder::typeInt(int32_t prefix) {
    type_t type = type_t::makePrimitive(INT, position);
    // A constant takes its range from its value; a variable gets the default.
    if (prefix != PREFIX_CONST) {
        // A variable gets the range -32767..32767; for PREFIX_CONST the plain int is kept.
        type = type_t::makeRange(type, makeConstant(-32767), makeConstant(32767), position);
    }
    typeStack.push_back(applyPrefix(prefix, type));
}

void ExpressionBuilder::typeBoundedInt(int32_t prefix) {
    expression_t upper = popExpression();
    expression_t lower = popExpression();
    type_t type = type_t::makeRange(type_t::makePrimitive(INT, position), lower, upper, position);
    typeStack.push_back(applyPrefix(prefix, type));
}

void ExpressionBuilder::typeChannel(int32_t prefix) {
    typeStack.push_back(applyPrefix(prefix, type_t::makePrimitive(CHANNEL, position)));
}

void ExpressionBuilder::typeClock() {
    typeStack.push_back(type_t::makePrimitive(CLOCK, position));
}

void ExpressionBuilder::typeVoid() {
    typeStack.push_back(type_t::makePrimitive(VOID_TYPE, position));
}

void ExpressionBuilder::typeScalar(int32_t prefix) {
    // The size expression on the stack becomes size - 1, so a scalar set of size 4 gets the range
    // 0..3.
    exprNar(1);
    exprBinary(MINUS);
    expression_t upper = popExpression();
    type_t type = type_t::makeRange(type_t::makePrimitive(SCALAR, position), makeConstant(0), upper,
                                    position);
    type = applyPrefix(prefix, type);
    // Every scalar set is a type of its own, told apart by its label.
    type = type_t::makeLabel(type, "#scalarset" + std::to_string(scalarCount), position);
    ++scalarCount;
    if (currentTemplate != nullptr) {
        // Inside a template, a second label made of the template name and "::" wraps the first;
        // processMember later renames it for each process.
        type = type_t::makeLabel(type, currentTemplate->uid.getName() + "::", position);
        // The upper bound's dependencies join the template's restricted set.
        collectDependencies(currentTemplate->restricted, upper);
    }
    typeStack.push_back(type);
}

void ExpressionBuilder::typeName(int32_t prefix, const char* name) {
    symbol_t symbol;
    if (!resolve(name, symbol) || symbol.getType().getKind() != TYPEDEF) {
        typeStack.push_back(type_t::makePrimitive(VOID_TYPE));  // keeps the stack balanced
        throw TypeException("$Identifier_is_undeclared_or_not_a_type_name");
    }
    // The TYPEDEF type's first child is labelled with the typedef's name before the prefix is
    // applied.
    type_t type = type_t::makeLabel(symbol.getType()[0], symbol.getName(), position);
    typeStack.push_back(applyPrefix(prefix, type));
}

bool ExpressionBuilder::isType(const char* name) {
    symbol_t symbol;
    return resolve(name, symbol) && symbol.getType().getKind() == TYPEDEF;
}

bool ExpressionBuilder::isLocation(const char* name) {
    symbol_t symbol;
    // Resolved through the same scope chain as isType, so a name inside a quantifier scope is
    // found before a global of the same name.
    return resolve(name, symbol) && symbol.getType().is(LOCATION);
}

}  // namespace KESTO
