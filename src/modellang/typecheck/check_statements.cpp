// Functions: the return type, the statements of the body, and the sets of
// symbols a call may write and read.
#include "modellang/expression_visitor.h"
#include "modellang/statement.h"
#include "modellang/typecheck/type_checker.h"
#include "modellang/typecheck/type_predicates.h"

namespace KESTO {

// Child 0 of the function's type is the result, and the children after it are the parameter types.
// A declaration without a body gets only the return-type check and keeps its changes and depends
// sets as they were.
void TypeChecker::visitFunction(function_t& function) {
    type_t type = function.uid.getType();
    type_t result = type[0];
    checkDeclaredType(result, false);
    if (!result.is(VOID_TYPE) && !isReturnableType(result)) {
        errorAtType(result, "$Invalid_return_type");
    }
    if (!function.body) return;

    // visitReturnStatement reads currentFunction to check each value against the return type, and
    // the pointer is cleared afterwards so a return met outside a body is not checked.
    currentFunction = &function;
    function.body->accept(this);
    currentFunction = nullptr;

    // Collected into copies: a recursive call inside the body reads the
    // function's own sets while the collectors add to them.
    std::set<symbol_t> changes = function.changes;
    std::set<symbol_t> depends = function.depends;
    CollectChangesVisitor changeCollector(changes);
    CollectDependenciesVisitor dependencyCollector(depends);
    function.body->accept(&changeCollector);
    function.body->accept(&dependencyCollector);

    // What the function keeps to itself is no effect and no input of a call.
    for (const variable_t& local : function.variables) {
        changes.erase(local.uid);
        depends.erase(local.uid);
    }
    const frame_t& scope = function.body->scope;
    // The first frame entries are taken as the parameters, one per parameter type. The size bound
    // stops a short frame from being read past its end. Example: a type with 3 children (the
    // result and two parameters) erases frame symbols 0 and 1.
    for (uint32_t i = 0; i + 1 < type.size() && i < scope.getSize(); ++i) {
        symbol_t parameter = scope.getSymbol(static_cast<int32_t>(i));
        changes.erase(parameter);
        depends.erase(parameter);
    }
    // Entries already in the sets that name a local or parameter are dropped as well, because the
    // copies started from the old sets before filtering.
    function.changes = std::move(changes);
    function.depends = std::move(depends);
}

int32_t TypeChecker::visitEmptyStatement(EmptyStatement*) {
    return 0;
}

int32_t TypeChecker::visitExprStatement(ExprStatement* stat) {
    // The effect-type test runs only after the expression typed, so a failure is reported once, at
    // its innermost node.
    if (checkExpression(stat->expr)) checkEffectType(stat->expr);
    return 0;
}

int32_t TypeChecker::visitForStatement(ForStatement* stat) {
    // Each header part is checked on its own; a failing part stops neither the other parts nor the
    // body.
    if (checkExpression(stat->init)) checkEffectType(stat->init);
    if (checkExpression(stat->condition)) checkConditionType(stat->condition);
    if (checkExpression(stat->step)) checkEffectType(stat->step);
    return acceptIfGiven(stat->body, this);
}

int32_t TypeChecker::visitIterationStatement(IterationStatement* stat) {
    type_t type = stat->symbol.getType();
    checkDeclaredType(type, false);
    // At most one of the two errors is reported. A clock gets the first, a plain int without a
    // range gets the second, and the body is checked either way.
    if (!type.is(SCALAR) && !type.is(INT)) {
        errorAtType(type, "$Scalar_set_or_integer_expected");
    } else if (!type.is(RANGE)) {
        errorAtType(type, "$Range_expected");
    }
    return acceptIfGiven(stat->body, this);
}

int32_t TypeChecker::visitWhileStatement(WhileStatement* stat) {
    if (checkExpression(stat->condition)) checkConditionType(stat->condition);
    return acceptIfGiven(stat->body, this);
}

int32_t TypeChecker::visitDoWhileStatement(DoWhileStatement* stat) {
    if (checkExpression(stat->condition)) checkConditionType(stat->condition);
    return acceptIfGiven(stat->body, this);
}

int32_t TypeChecker::visitBlockStatement(BlockStatement* stat) {
    // All locals of the block are checked, in frame order, before any of its statements.
    for (uint32_t i = 0; i < stat->scope.getSize(); ++i) {
        symbol_t symbol = stat->scope.getSymbol(static_cast<int32_t>(i));
        type_t type = symbol.getType();
        checkDeclaredType(type, false);
        auto* local = static_cast<variable_t*>(symbol.getData());
        // A symbol without variable data, with no initialiser, or with one that fails to type gets
        // only its declared-type check.
        if (local == nullptr || local->expr.empty() || !checkExpression(local->expr)) continue;
        // Unlike global initialisers these may read the state, but they may
        // not write anything, not even another local.
        if (local->expr.writesAnyOf()) {
            errorAt(local->expr, "$Initialiser_must_be_side-effect_free");
        } else {
            // Only a side-effect-free initialiser is rebuilt against the declared type; a rejected
            // one stays as written.
            local->expr = buildInitialiser(type, local->expr);
        }
    }
    for (const statement_ptr& statement : *stat) acceptIfGiven(statement, this);
    return 0;
}

int32_t TypeChecker::visitIfStatement(IfStatement* stat) {
    if (checkExpression(stat->condition)) checkConditionType(stat->condition);
    acceptIfGiven(stat->thenStatement, this);
    acceptIfGiven(stat->elseStatement, this);
    return 0;
}

int32_t TypeChecker::visitReturnStatement(ReturnStatement* stat) {
    // The value is checked as if passed for a parameter of the return type, so for a by-value
    // return type a bool may be returned from an int function.
    if (!stat->value.empty() && currentFunction != nullptr && checkExpression(stat->value)) {
        checkArgument(currentFunction->uid.getType()[0], stat->value);
    }
    return 0;
}

}  // namespace KESTO
