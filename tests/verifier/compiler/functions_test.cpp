// User functions: statements, calls, returns, and the checks that keep
// their static frames sound.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "modellang/statement.h"
#include "verifier/model/exceptions.h"

using namespace fixture;

namespace {

// Each function f runs at compile time; its result is what the statements
// left.
TEST_F(CompilerTest, FunctionBodiesRun) {
    struct Case {
        const char* declarations;
        int32_t value;
    };
    // Worked values: the for-each sums 2+3+4 = 9; the counting loop leaves s = 0+1+2+3 = 6 and k =
    // 4, giving 64; t restarts at 0 each pass and b holds 1, so three passes give 6; a and b start
    // at 2 and -5, giving 15; the compound chain takes a through 3, 9, 4, 16, 8, 9, 1, 3 to 2; sum
    // changes only its copy of q, so 102 × 100 + 1 = 10201.
    const std::vector<Case> cases = {
        {"int f() { int s = 0; for (i : int[2,4]) { s += i; } return s; }", 9},
        {"int f() { int s = 0; do { s++; } while (false); return s; }", 1},
        {"int f() { int s = 0; while (s < 5) s++; return s; }", 5},
        {"int f() { int s = 0; int k; for (k = 0; k < 4; k++) s += k; return s * 10 + k; }", 64},
        {"int f() { if (false) return 1; else return 2; }", 2},
        {"int f() { int s = 1; if (s > 0) s = 7; return s; }", 7},
        {"int f() { int s = 0; for (i : int[1,3]) { int t; bool b = 5; t++; s += t + b; } "
         "return s; }",
         6},
        {"int f() { int[2,5] a; int[-5,-1] b; return a * 10 + b; }", 15},
        {"int f() { int a = 5; int b; b = a++; return b * 10 + a; }", 56},
        {"int f() { int a = 5; int b; b = a--; return ++a * 10 + --b; }", 54},
        {"int f() { int a = 7; a /= 2; a *= 3; a %= 5; a <<= 2; a >>= 1; a |= 1; a &= 7; "
         "a ^= 2; a -= 1; return a; }",
         2},
        {"int f() { bool b = false; b = 7; return b; }", 1},
        {"void inc(int &r) { r++; } int f() { int v = 1; inc(v); inc(v); return v; }", 3},
        {"int get(const int &r) { return r; } int f() { return get(3) + get(4); }", 7},
        {"typedef struct { int a; int b; } P; int sum(P p) { p.a = 100; return p.a + p.b; } "
         "int f() { P q = {1, 2}; int r = sum(q); return r * 100 + q.a; }",
         10201},
        {"typedef struct { int a; int b; } P; void set(P &p) { p.b = 9; } "
         "int f() { P q = {1, 2}; set(q); return q.b; }",
         9},
        {"int id(bool b) { return b; } int f() { return id(5 > 2) + id(true); }", 2},
        {"void nop() { } int f() { nop(); return 4; }", 4},
        {"int twice(int v) { return 2 * v; } int f() { return twice(twice(3) + twice(1)); }", 16},
        {"int sub(int a, int b) { return a - b; } int f() { return sub(10, sub(4, 1)); }", 7},
        {"int pick(const int &r) { return r; } int f() { int v = 5; return pick(v) + "
         "pick(pick(v)); }",
         10},
        {"int f() { int a[3] = {1, 2, 3}; int s = 0; for (i : int[0,2]) { s = s * 10 + a[i]; } "
         "return s; }",
         123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        // A throw while compiling or evaluating becomes a failure of this case alone, so the
        // remaining cases still run.
        try {
            // Each case builds a fresh model from its declarations followed by idleSystem, so one
            // case's functions never clash with another's.
            CompiledGlobals model(std::string(c.declarations) + idleSystem);
            // f() is parsed in the compiled model and evaluated without a running state.
            EXPECT_EQ(model.compiler->evaluate(model.parse("f()")), c.value);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(CompilerTest, FunctionFramesAndCallCells) {
    CompiledGlobals model(R"(
typedef struct { int a; int b; } P;
P make(int v) { P p = {v, v}; return p; }
void g(int a) { int b = a; for (i : int[0,1]) { b++; } }
const int c = make(1).a + make(2).b;
)" + std::string(idleSystem));
    // Evaluates, without a state, the cell at the function symbol's absolute offset. The layout
    // prints that value as the function's const entry, so the expected text takes it from the
    // compiler rather than fixing a number.
    auto entry = [&](const char* name) {
        return std::to_string(model.compiler->getVariable(model.global(name)->getAbsoluteOffset())
                                  ->evaluate(nullptr));
    };
    // After the clock at 0, make takes cells 1 to 5 and g cells 6 to 10. Result references span
    // the full 32-bit range, int parameters and locals keep -32767 to 32767, and i keeps 0 to 1.
    // The constant c lands at 11 with 1 + 2 = 3.
    EXPECT_EQ(model.layout(),
              "0:clock:0:t(0)\n"
              // make: entry, result reference, v, local p
              "1:const:" +
                  entry("make") +
                  "\n2:static:-2147483648:2147483647:return\n"
                  "3:static:-32767:32767:v\n4:static:-32767:32767:p.a\n5:static:-32767:32767:p.b\n"
                  // g: entry, result reference, a, b, the loop variable
                  "6:const:" +
                  entry("g") +
                  "\n7:static:-2147483648:2147483647:return\n"
                  "8:static:-32767:32767:a\n9:static:-32767:32767:b\n10:static:0:1:i\n"
                  // the result cells of the two calls are gone with the evaluation
                  "11:const:3\n");
    Symbol* g = model.global("g");
    // g's frame starts at its result cell 7, one past the entry cell 6, while its size of 5 counts
    // cells 6 through 10.
    EXPECT_EQ(g->frameStart, 7);
    EXPECT_EQ(g->size, 5u);
    EXPECT_EQ(model.compiler->getProgram()->getCode().back(), word(Opcode::Return));
}

// Calls that keep their result cells: two calls of one function in one
// expression get two sets, named after the result node.
TEST_F(CompilerTest, CallSitesGetTheirOwnResultCells) {
    CompiledGlobals model(R"(
typedef struct { int a; int b; } P;
P make(int v) { P p = {v, v + 1}; return p; }
int get(const int &r) { return r; }
)" + std::string(idleSystem));
    // compileValue appends its cells to the variable table, so the size before the call marks
    // where the new ones begin.
    const base::Ref<VariableTable>& table = model.compiler->getVariableTable();
    const uint32_t cells = table->size();
    model.compiler->compileValue(model.parse("make(1).a + make(2).b + get(3)"));
    std::ostringstream added;
    for (uint32_t k = cells; k < table->size(); ++k) {
        table->at(static_cast<int32_t>(k))->print(added);
        added << "\n";
    }
    const std::string c = std::to_string(cells);
    auto line = [&](uint32_t k, const std::string& rest) {
        return std::to_string(cells + k) + rest + "\n";
    };
    // Each make call gets its own pair of cells for .a and .b, get adds one whole return value
    // cell, and the sixth cell has no name and the full 32-bit range.
    EXPECT_EQ(added.str(), line(0, ":static:-32767:32767:return return value.a") +
                               line(1, ":static:-32767:32767:return return value.b") +
                               line(2, ":static:-32767:32767:return return value.a") +
                               line(3, ":static:-32767:32767:return return value.b") +
                               line(4, ":static:-32767:32767:return return value") +
                               line(5, ":static:-2147483648:2147483647:"));
}

// Returns a reference into the document's function list, so edits to a body reach the later
// compile. An unknown name throws instead of returning.
KESTO::function_t& function(KESTO::TimedAutomataSystem& document, const std::string& name) {
    for (KESTO::function_t& f : document.getGlobals().functions) {
        if (f.uid.getName() == name) return f;
    }
    throw std::runtime_error("no function " + name);
}

// The checks of the model reject a body that may end without return; one
// that does all the same must not run into the code behind it.
TEST_F(CompilerTest, FunctionEndingWithoutReturnFailsAtItsEnd) {
    // Passing false and calling compile() later leaves room to edit the parsed body in between.
    CompiledGlobals model(R"(
const bool no = false;
int f() { if (no) return 1; else return 2; }
int g() { return 3; }
)" + std::string(idleSystem),
                          false);
    // f's last statement is the if. Dropping its else leaves a path without return that the
    // model's checks would have refused.
    auto& branch = dynamic_cast<KESTO::IfStatement&>(*function(model.document, "f").body->back());
    branch.elseStatement.reset();
    model.compile();
    EXPECT_EQ(model.compiler->evaluate(model.parse("g()")), 3);
    try {
        model.compiler->evaluate(model.parse("f()"));
        ADD_FAILURE() << "no error";
    } catch (const CannotEvaluateExpression& error) {
        // The error carries the position of f's declared type.
        EXPECT_EQ(error.getPosition().start, model.global("f")->type.getPosition().start);
    }
}

// Static frames cannot hold two activations of one function: call cycles
// are refused, named, at the call that closes them.
TEST_F(CompilerTest, CallCyclesAreRefused) {
    struct Case {
        const char* call;  // replaces g's returned value
        const char* message;
        bool inner;  // the cycle starts at the call's argument
    };
    // g(1) closes g -> g directly. f(1) closes it through f. In h(f(1)), h is no part of the
    // cycle, so the message names the same cycle as f(1).
    const std::vector<Case> cases = {
        {"g(1)", "$Recursion_is_not_allowed g -> g", false},
        {"f(1)", "$Recursion_is_not_allowed g -> f -> g", false},
        {"h(f(1))", "$Recursion_is_not_allowed g -> f -> g", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CompiledGlobals model(R"(
int g(int v) { return v; }
int f(int v) { return g(v); }
int h(int v) { return v; }
)" + std::string(idleSystem),
                              false);
        KESTO::expression_t call = model.parse(c.call);
        // Replacing the value of g's final return makes g call c.call before anything is compiled.
        dynamic_cast<KESTO::ReturnStatement&>(*function(model.document, "g").body->back()).value =
            call;
        try {
            model.compile();
            ADD_FAILURE() << "no error";
        } catch (const CompileError& error) {
            EXPECT_STREQ(error.what(), c.message);
            // For h(f(1)) the reported position is that of call[1], the argument f(1) that closes
            // the cycle; otherwise it is the whole call's.
            EXPECT_EQ(error.getPosition().start, (c.inner ? call[1] : call).getPosition().start);
        }
    }
}

}  // namespace
