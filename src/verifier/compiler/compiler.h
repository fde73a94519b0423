// Compiler: turns a type-checked system document into the compiled model.
//
// It builds one VariableTable and one byte-code Program for the model and
// lays every declaration out in the Symbol tree (symbol.h): each global,
// process-local and function variable occupies consecutive cells of the
// table. Values that compilation itself needs (array bounds, ranges,
// initial values, quantifier and loop bounds) are computed by emitting their
// code into the model's program, running it without a state and cutting the
// program and the table back (evaluate). Expressions the exploration
// evaluates become shared constants, variables or ProgramExpressions.
//
// Code generation keeps the machine's accumulator discipline: the code of an
// expression pushes the previous accumulator once and leaves its result in
// the accumulator; an expression that designates an object (a variable, an
// element, a field, an assignment, a call with a result) leaves the object's
// first cell index instead and answers its layout node. Statement code
// leaves stack and accumulator as it found them. Every instruction carries
// the position of the expression it came from.
//
// Functions have static frames. A call whose arguments call functions
// computes them all before it fills the frame, so that a nested call of the
// same function cannot overwrite it. Calls that could reach an active function
// again are rejected when the function is compiled (CompileError
// "$Recursion_is_not_allowed" with the cycle), and a function with a result
// whose body ends without return fails at run time at the function's
// position.
//
// Model errors are CompileError with the position at fault; evaluation
// errors of compile-time runs pass as CannotEvaluateExpression; impossible
// cases are Bug. The process-wide clock, variable-information and channel
// tables are appended to; clearing them is the caller's business.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "modellang/expression.h"
#include "modellang/statement_visitor.h"
#include "modellang/system.h"
#include "verifier/compiler/symbol.h"
#include "verifier/model/expression.h"
#include "verifier/model/opcode.h"
#include "verifier/model/program.h"
#include "verifier/model/program_expression.h"
#include "verifier/model/variable_table.h"
#include "verifier/search/scalarset_info.h"

class Compiler : public base::Object, public KESTO::StatementVisitor {
public:
    explicit Compiler(KESTO::TimedAutomataSystem* document);
    ~Compiler() override;
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    KESTO::TimedAutomataSystem* getDocument() const { return document; }
    // A new variable table, program and symbol tree, with every global
    // declaration laid out, declared and initialised; the root is the scope.
    void compileGlobals();

    const base::Ref<VariableTable>& getVariableTable() const { return variables; }
    const base::Ref<Program>& getProgram() const { return program; }
    Symbol* getRoot() const { return root.get(); }
    Symbol* getScope() const { return scope; }

    // Layout.
    void setScope(Symbol* node);
    void computeLayout(Symbol* node);

    // Expression code.
    Symbol* emitExpression(const KESTO::expression_t& e);
    void emitValue(const KESTO::expression_t& e);
    Symbol* emitReference(const KESTO::expression_t& e);
    void emitClockConstraint(const KESTO::expression_t& i, const KESTO::expression_t& j,
                             const KESTO::expression_t& bound, bool negate, bool strict);

    // Compile-time evaluation and expression objects.
    int32_t evaluate(const KESTO::expression_t& e);
    bool evaluateCells(const KESTO::expression_t& e, std::vector<int32_t>& out, bool allowObject);
    void evaluateVariables(const std::set<int32_t>& indices, std::set<int32_t>& out);
    int32_t nextInitialValue();
    Variable* getVariable(int32_t index) const { return variables->at(index); }
    ExpressionRef makeConstant(int32_t value);
    base::Ref<ProgramExpression> compileUpdate(const KESTO::expression_t& e);
    ExpressionRef compileValue(const KESTO::expression_t& e);
    ScalarsetInfo& getScalarsetInfo() { return scalarsets; }
    bool hasScalarsets() const { return !scalarsets.isEmpty(); }

    // Declarations.
    KESTO::expression_t makeDefaultValue(Symbol* node);
    void prepareInitialValues(Symbol* node);
    void declareVariable(const std::string& prefix, Symbol* node);
    void declareStatic(const std::string& prefix, Symbol* node);
    void declareFunction(Symbol* function);
    void emitInitialiser(Symbol* node, const KESTO::expression_t& init);

    // Statements.
    int32_t visitEmptyStatement(KESTO::EmptyStatement* stat) override;
    int32_t visitExprStatement(KESTO::ExprStatement* stat) override;
    int32_t visitForStatement(KESTO::ForStatement* stat) override;
    int32_t visitIterationStatement(KESTO::IterationStatement* stat) override;
    int32_t visitWhileStatement(KESTO::WhileStatement* stat) override;
    int32_t visitDoWhileStatement(KESTO::DoWhileStatement* stat) override;
    int32_t visitBlockStatement(KESTO::BlockStatement* stat) override;
    int32_t visitSwitchStatement(KESTO::SwitchStatement* stat) override;
    int32_t visitCaseStatement(KESTO::CaseStatement* stat) override;
    int32_t visitDefaultStatement(KESTO::DefaultStatement* stat) override;
    int32_t visitIfStatement(KESTO::IfStatement* stat) override;
    int32_t visitBreakStatement(KESTO::BreakStatement* stat) override;
    int32_t visitContinueStatement(KESTO::ContinueStatement* stat) override;
    int32_t visitReturnStatement(KESTO::ReturnStatement* stat) override;

private:
    void emit(const KESTO::position_t& position, Opcode opcode, int32_t first = 0,
              int32_t second = 0);
    // Emits a jump with operand 0 after a label; answers its address.
    int32_t emitJump(const KESTO::position_t& position, Opcode opcode);
    void patchJump(int32_t jump, int32_t target);
    std::pair<int32_t, int32_t> evaluateRange(const KESTO::type_t& type);
    Symbol* resolve(const KESTO::expression_t& identifier);

    void emitLogical(const KESTO::expression_t& e);
    void emitQuantifier(const KESTO::expression_t& e);
    void emitClockComparison(const KESTO::expression_t& e);
    Symbol* emitAssignment(const KESTO::expression_t& e);
    Symbol* emitCompoundAssignment(const KESTO::expression_t& e, Opcode op);
    Symbol* emitInlineIf(const KESTO::expression_t& e);
    void emitList(const KESTO::expression_t& e);
    Symbol* emitCall(const KESTO::expression_t& e);
    void emitResultReference(const KESTO::position_t& position, Symbol* function, int32_t cells);
    void emitParameterAddress(const KESTO::position_t& position, Symbol* parameter);
    Symbol* emitArgument(const KESTO::position_t& position, const KESTO::expression_t& argument,
                         Symbol* parameter);
    void emitStagedArguments(const KESTO::expression_t& e, Symbol* function, int32_t resultCells);
    void emitMissingReturn(Symbol* function);
    void rejectCallCycles(Symbol* function);

    ScalarsetInfo scalarsets;
    KESTO::TimedAutomataSystem* document;
    base::Ref<VariableTable> variables;
    base::Ref<Program> program;
    base::Ref<Symbol> root;
    Symbol* scope = nullptr;
    std::vector<int32_t> initialValues;
    size_t nextInitial = 0;
};
