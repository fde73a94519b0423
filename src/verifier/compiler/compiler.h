// Compiler: turns a type-checked system document into the compiled model.
//
// compile builds, in one call, one VariableTable and one byte-code Program
// for the model, lays every declaration out in the Symbol tree (symbol.h):
// each global, process-local and function variable occupies consecutive
// cells of the table; then the System with every process (one per member of
// a process set), its locations and edges, the progress measures, the
// before and after updates and the priorities. After compile, makeExpression
// turns property formulas into state expressions over the same model.
// Values that compilation itself needs (array bounds, ranges, initial
// values, quantifier and loop bounds) are computed by emitting their code
// into the model's program, running it without a state and cutting the
// program and the table back (evaluate). Expressions the exploration
// evaluates become shared constants, variables, ProgramExpressions, or
// clock constraints (ClockExpr) where they speak of clocks.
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
// Model errors are CompileError with the position at fault; compile turns
// evaluation errors of its compile-time runs (CannotEvaluateExpression) into
// CompileError at the same position; the analyser's
// UndefinedRangeException and Bug pass. A model of more than 65535
// locations is a CompileError. The process-wide clock,
// variable-information and channel tables are appended to; clearing them is
// the caller's business. Under the switches of compiler_switches.h compile
// writes the listings of compile_only_dump.h to standard output, and the
// compile-only dump ends the program.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "modellang/expression.h"
#include "modellang/statement_visitor.h"
#include "modellang/system.h"
#include "verifier/compiler/expression_analyser.h"
#include "verifier/compiler/symbol.h"
#include "verifier/model/expression.h"
#include "verifier/model/opcode.h"
#include "verifier/model/program.h"
#include "verifier/model/program_expression.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_table.h"
#include "verifier/search/scalarset_info.h"

class Compiler : public base::Object, public KESTO::StatementVisitor {
public:
    explicit Compiler(KESTO::TimedAutomataSystem* document);
    ~Compiler() override;
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    KESTO::TimedAutomataSystem* getDocument() const { return document; }
    // The whole document; the root is the scope afterwards.
    base::Ref<System> compile();
    // A new variable table, program, analyser and symbol tree, with every
    // global declaration laid out, declared and initialised; the root is the
    // scope. The first steps of compile.
    void compileGlobals();

    const base::Ref<VariableTable>& getVariableTable() const { return variables; }
    const base::Ref<Program>& getProgram() const { return program; }
    const base::Ref<ExpressionAnalyser>& getAnalyser() const { return analyser; }
    const base::Ref<System>& getSystem() const { return system; }
    Symbol* getRoot() const { return root.get(); }
    Symbol* getScope() const { return scope; }

    // Layout. setScope sets the analyser's scope too.
    void setScope(Symbol* node);
    void computeLayout(Symbol* node);

    // State expressions: a formula (an invariant, a guard's clock part, a
    // property) with its clock comparisons as clock constraints; deadlock
    // (null outside properties) stands for the predicate deadlock.
    ExpressionRef makeExpression(const KESTO::expression_t& e, const ExpressionRef& deadlock);
    // One comparison of clocks as x_i - x_j < or <= bound, checked to fit the
    // zone encoding (CompileError "$Out_of_range_clock_constraint").
    ExpressionRef normaliseClockConstraint(const KESTO::expression_t& e);

    // Locations, edges and processes.
    void compileLocation(Symbol* location);
    base::Ref<Edge> compileEdge(Process* process, const KESTO::edge_t& edge);
    void declareProcess(const std::string& name, Symbol* node, std::vector<int32_t>& values);
    void addProgressMeasures(const std::list<KESTO::progress_t>& measures);
    int32_t setChannelPriority(int32_t channel, const KESTO::type_t& type, int32_t level);

    // Expression code.
    Symbol* emitExpression(const KESTO::expression_t& e);
    void emitValue(const KESTO::expression_t& e);
    Symbol* emitReference(const KESTO::expression_t& e);
    // The zone test x_i - x_j < or <= bound (-bound when negate), at the
    // comparison's position.
    void emitClockConstraint(const KESTO::position_t& position, const KESTO::expression_t& i,
                             const KESTO::expression_t& j, const KESTO::expression_t& bound,
                             bool negate, bool strict);

    // Compile-time evaluation and expression objects.
    int32_t evaluate(const KESTO::expression_t& e);
    // evaluate with names resolved from `where` (null: the current scope).
    int32_t evaluateIn(Symbol* where, const KESTO::expression_t& e);
    bool evaluateCells(const KESTO::expression_t& e, std::vector<int32_t>& out, bool allowObject);
    void evaluateVariables(const std::set<int32_t>& indices, std::set<int32_t>& out);
    int32_t nextInitialValue();
    Variable* getVariable(int32_t index) const { return variables->at(index); }
    ExpressionRef makeConstant(int32_t value);
    base::Ref<ProgramExpression> compileUpdate(const KESTO::expression_t& e);
    ExpressionRef compileValue(const KESTO::expression_t& e);
    ScalarsetInfo& getScalarsetInfo() { return scalarsets; }
    bool hasScalarsets() const { return !scalarsets.isEmpty(); }
    // Whether some edge's update may set a clock to a value above 0.
    bool hasNonZeroClockAssignments();
    bool assignsNonZeroClock(const KESTO::expression_t& update);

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
    // The compile-only line of an expression compiled at `start`; a value
    // reads the first cell of every object it designates too.
    void recordExpression(int32_t start, const KESTO::expression_t& e, bool value);
    ExpressionRef makeQuantified(const KESTO::expression_t& e, const ExpressionRef& deadlock);
    // The variables the operand may denote, evaluated without a state.
    std::set<int32_t> possibleValues(const KESTO::expression_t& operand);
    // Sets the edge's sync; answers the address of its code.
    int32_t compileSync(Edge& edge, const KESTO::expression_t& sync);
    void compileEdges(Process& process, const KESTO::template_t& templ);
    void compileProcess(const std::string& name, Symbol* node, const std::vector<int32_t>& values);
    uint32_t countLocations();
    void setPriorities();

    ScalarsetInfo scalarsets;
    KESTO::TimedAutomataSystem* document;
    base::Ref<System> system;
    base::Ref<VariableTable> variables;
    base::Ref<Program> program;
    base::Ref<ExpressionAnalyser> analyser;
    base::Ref<Symbol> root;
    Symbol* scope = nullptr;
    std::vector<int32_t> initialValues;
    size_t nextInitial = 0;
};
