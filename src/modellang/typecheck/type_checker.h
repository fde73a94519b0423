// TypeChecker: the semantic check of a system document and of properties.
//
// Construct it over a document that parsed without errors: the constructor
// collects the persistent and the compile-time computable symbols (two walks)
// and checks the before- and after-update expressions. Then let the document
// accept it (one walk): it types every expression, records the type in the
// node, rebuilds list initialisers against their declared types, splits
// location invariants into a clock part and a cost rate, fills every
// function's changes and depends sets, and reports each problem as an error or
// warning of the document at the offending expression or type. It never throws
// for a model error and never stops early; an ill-typed sub-expression is
// reported once, at the innermost node. checkProperty checks one property over
// the same document. The document must outlive the checker; the sets are taken
// once, so a changed document needs a new checker.
#pragma once

#include <string>

#include "modellang/statement_visitor.h"
#include "modellang/system.h"
#include "modellang/typecheck/compile_time_computable_values.h"
#include "modellang/typecheck/persistent_variables.h"

namespace KESTO {

class TypeChecker : public SystemVisitor, public AbstractStatementVisitor {
public:
    explicit TypeChecker(TimedAutomataSystem* document);

    // The document walk.
    void visitSystemEnd(TimedAutomataSystem* system) override;
    void visitVariable(variable_t& variable) override;
    void visitLocation(location_t& location) override;
    void visitEdge(edge_t& edge) override;
    void visitInstance(instance_t& instance) override;
    void visitProcess(instance_t& process) override;
    void visitFunction(function_t& function) override;
    // A progress measure's guard and measure must be integers (an absent guard
    // passes). The document walk visits no progress measure, so a model's
    // stay unchecked.
    void visitProgressMeasure(progress_t& progress) override;

    // One property formula: typed, free of side effects, a path formula, and
    // without nested path quantifiers, reported in that order.
    virtual void checkProperty(expression_t property);

    // Statements of function bodies.
    int32_t visitEmptyStatement(EmptyStatement* stat) override;
    int32_t visitExprStatement(ExprStatement* stat) override;
    int32_t visitForStatement(ForStatement* stat) override;
    int32_t visitIterationStatement(IterationStatement* stat) override;
    int32_t visitWhileStatement(WhileStatement* stat) override;
    int32_t visitDoWhileStatement(DoWhileStatement* stat) override;
    int32_t visitBlockStatement(BlockStatement* stat) override;
    int32_t visitIfStatement(IfStatement* stat) override;
    int32_t visitReturnStatement(ReturnStatement* stat) override;

    // True for an empty or well-typed expression, whose nodes then carry their
    // types; false after reporting the innermost problem.
    bool checkExpression(expression_t expr);

private:
    // Conditions of statements must be integral; expression statements and
    // updates must yield a value or void.
    void checkConditionType(const expression_t& expr);
    void checkEffectType(const expression_t& expr);

    void checkDeclaredType(const type_t& type, bool constantOrMeta);
    expression_t buildInitialiser(const type_t& type, const expression_t& init);
    // Whether the argument, already checked, may be passed for the parameter;
    // reports at the argument.
    bool checkArgument(type_t parameter, const expression_t& argument);

    // The rule of one checked node by its kind: the type to record, or the
    // null type after the rule reported its own problem or none held.
    type_t typeOfNode(const expression_t& expr, bool& reported);
    type_t typeOfQuantifier(const expression_t& expr, bool& reported);
    type_t typeOfAssignment(const expression_t& expr, bool& reported);
    type_t typeOfSubscript(const expression_t& expr, bool& reported);
    bool checkCall(const expression_t& call);

    // Writes nothing persistent.
    bool isFreeOfSideEffects(const expression_t& expr) const;
    // Denotes one object that does not depend on the state.
    bool isFixedReference(const expression_t& expr) const;
    bool isCompileTimeValue(const symbol_t& symbol) const;
    // Reads only compile-time values and functions.
    bool isComputableAtCompileTime(const expression_t& expr) const;

    void errorAt(const expression_t& expr, const std::string& message);
    void errorAtType(const type_t& type, const std::string& message);
    void warningAt(const expression_t& expr, const std::string& message);

    TimedAutomataSystem* document;
    PersistentVariables persistent;
    CompileTimeComputableValues compileTimeValues;
    function_t* currentFunction = nullptr;
};

}  // namespace KESTO
