/*
 * Tests the byte-code interpreter in Program. A table of small programs runs with the optimiser
 * off and on, and each run must give the same value, error, failing instruction and state
 * integers. Other tests follow values on the stack, a user function with a loop, stack overflow
 * positions inside fused groups and shortcuts, and random programs where integer cells and static
 * cells must run alike. The rest check that cexpr only asks the zone, that clock stores stay in
 * range, that loads match each variable's evaluate, and that an unknown opcode is a Bug. The
 * fixture's tables and modelVariables set the cell numbers the constants above name.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "byte_code_fixture.h"
#include "model_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/program.h"
#include "verifier/model/program_expression.h"
#include "verifier/model/state_decorators.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"

namespace {

using namespace fixture;
using enum Opcode;

// Variable indices of the interpreter's model; integers a[3], b and c[3]
// are state slots 0-2, 3 and 4-6.
constexpr int32_t c7 = 0;      // the constant 7
constexpr int32_t clockY = 1;  // clock number 2
constexpr int32_t a0 = 2;      // a[i] in [0, 10], initially 1, 2, 3
constexpr int32_t b = 5;       // in [-100, 100], initially 4
constexpr int32_t c0 = 6;      // c[i] in [0, 10], initially 9, 9, 9
constexpr int32_t s = 9;       // a static cell in [0, 3]
const std::vector<int32_t> initialIntegers = {1, 2, 3, 4, 9, 9, 9};

class Interpreter : public ModelTablesTest {
protected:
    // The base SetUp runs first, then the tables are filled. The domains set here are what range
    // checks use: a and c in [0, 10], b in [-100, 100].
    void SetUp() override {
        ModelTablesTest::SetUp();
        for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
        for (const char* name : {"a[0]", "a[1]", "a[2]"}) integerInfoTable().add(name, 0, 10, 0);
        integerInfoTable().add("b", -100, 100, 0);
        for (const char* name : {"c[0]", "c[1]", "c[2]"}) integerInfoTable().add(name, 0, 10, 0);
    }

    static base::Ref<VariableTable> modelVariables() {
        base::Ref<VariableTable> variables(new VariableTable());
        variables->addConstantVariable(7);
        variables->addClockVariable(2);
        // Slots 0 to 6 become variable indices 2 to 8, which is why a0 = 2, b = 5 and c0 = 6.
        for (int32_t slot = 0; slot < 7; ++slot) variables->addRegularVariable(slot);
        variables->addStaticVariable("s", 0, 3);
        return variables;
    }

    struct Outcome {
        int32_t value = 0;
        std::string error;
        int32_t errorAt = -1;  // the failing instruction's place in the list
        std::vector<int32_t> integers;
    };

    // Appends main: push f, call, halt, runs it on the state, where f's
    // entry is the code before (a function that calls itself for ever), and
    // answers the start position of the "Stack overflow" it ends with.
    static uint32_t overflowPosition(Program& program, int32_t f, PublicState* state) {
        // label answers the current end of the code, so main starts right after the function.
        const int32_t main = program.label();
        program.emit(0, 0, Push, f);
        program.emit(0, 0, Call);
        program.emit(0, 0, Halt);
        try {
            program.run(state, main);
            // The function never returns, so the run can only end by throwing; reaching this line
            // means no overflow happened.
            ADD_FAILURE() << "no error";
        } catch (const CannotEvaluateExpression& error) {
            EXPECT_STREQ(error.what(), "Stack overflow");
            return error.getPosition().start;
        }
        return 0;
    }

    // Runs the code, ended by a halt, as an expression on a fresh state.
    static Outcome run(const Code& code, bool optimise) {
        OptimiserSetting setting(optimise);
        // The program is built under the setting just made, so the same code is tested both
        // optimised and plain.
        base::Ref<Program> program(new Program(modelVariables()));
        emitAll(*program, code);
        // The trailing halt means no case needs to end its code with one.
        program->emit(0, 0, Halt);
        // Seven integer cells and no metas, filled with the initial values before the run.
        RecordingState state(7, 0);
        state.integers = initialIntegers;
        ProgramExpression expression(program, 0);
        Outcome outcome;
        try {
            outcome.value = expression.evaluate(&state);
        } catch (const CannotEvaluateExpression& error) {
            outcome.error = error.what();
            // The start divided by positionOf(1) gives the failing instruction's place in the
            // list. Each error must also span exactly five units from its start.
            outcome.errorAt = static_cast<int32_t>(error.getPosition().start) / positionOf(1);
            EXPECT_EQ(error.getPosition().end, error.getPosition().start + 5);
        }
        outcome.integers = state.integers;
        return outcome;
    }
};

// Every program runs to the same value, error and state with and without
// the optimiser.
TEST_F(Interpreter, ProgramsRunAlikeWithAndWithoutTheOptimiser) {
    const std::string range = "Assignment is out of range";
    const std::string index = "Index out of range";
    const std::string division = "Division by zero";
    struct Case {
        const char* name;
        Code code;
        int32_t value;
        std::string error = {};
        int32_t errorAt = -1;
        std::vector<int32_t> integers = initialIntegers;
    };
    // Worked values: -7 / 2 = -3, -7 % 2 = -1, 7 % -3 = 1, 4 * 2^30 wraps to 0. Shift counts are
    // masked: 33 & 31 = 1 gives 2, and 36 & 31 = 4 gives 256 >> 4 = 16. Array n, k answers base +
    // index * k, so 10 + 2 * 4 = 18; the index must be in [0, n), so b = 4 fails. Jump operands
    // are word addresses: a push or jump takes two words, others one. Store leaves the address on
    // the stack, and storeN stops at the first value out of range, keeping the cells before it.
    const Case cases[] = {
        {"push", {{Push, 7}}, 7},
        {"div", {{Push, 7}, {Push, 3}, {Div}}, 2},
        {"div rounds towards zero", {{Push, -7}, {Push, 2}, {Div}}, -3},
        {"mod has the sign of x", {{Push, -7}, {Push, 2}, {Mod}}, -1},
        {"mod by a negative", {{Push, 7}, {Push, -3}, {Mod}}, 1},
        {"INT_MIN / -1 wraps", {{Push, INT_MIN}, {Push, -1}, {Div}}, INT_MIN},
        {"INT_MIN % -1", {{Push, INT_MIN}, {Push, -1}, {Mod}}, 0},
        {"division by zero", {{Push, 1}, {Push, 0}, {Div}}, 0, division, 2},
        {"remainder by zero", {{Lid, b}, {Push, 0}, {Mod}}, 0, division, 2},
        {"plus wraps", {{Push, INT_MAX}, {Push, 1}, {Plus}}, INT_MIN},
        {"mult wraps", {{Lid, b}, {Push, 1 << 30}, {Mult}}, 0},
        {"uminus", {{Lid, b}, {Uminus}}, -4},
        {"uminus INT_MIN", {{Push, INT_MIN}, {Uminus}}, INT_MIN},
        {"left shift count masked", {{Push, 1}, {Push, 33}, {Blsh}}, 2},
        {"left shift into the sign", {{Push, -1}, {Push, 31}, {Blsh}}, INT_MIN},
        {"negative left shift",
         {{Push, 1}, {Push, -1}, {Blsh}},
         0,
         "Left shift count is negative",
         2},
        {"right shift fills the sign", {{Push, -8}, {Push, 1}, {Brsh}}, -4},
        {"right shift count masked", {{Push, 256}, {Push, 36}, {Brsh}}, 16},
        {"negative right shift",
         {{Lid, b}, {Push, -2}, {Brsh}},
         0,
         "Right shift count is negative",
         2},
        {"band", {{Push, 12}, {Push, 10}, {Band}}, 8},
        {"bor", {{Push, 12}, {Lid, b}, {Bor}}, 12},
        {"bxor", {{Push, 12}, {Push, 10}, {Bxor}}, 6},
        {"lt", {{Push, 1}, {Push, 2}, {Lt}}, 1},
        {"lt of equals", {{Push, 2}, {Push, 2}, {Lt}}, 0},
        {"le of equals", {{Lid, b}, {Push, 4}, {Le}}, 1},
        {"eq", {{Lid, b}, {Push, 4}, {Eq}}, 1},
        {"and with 0", {{Push, 0}, {Push, 5}, {And}}, 0},
        {"and of non-zeros", {{Lid, b}, {Push, -1}, {And}}, 1},
        {"min", {{Push, 3}, {Push, -2}, {Min}}, -2},
        {"max", {{Lid, b}, {Push, -2}, {Max}}, 4},
        {"not", {{Push, 0}, {Not}}, 1},
        {"not not", {{Lid, b}, {Push, 4}, {Eq}, {Not}, {Not}}, 1},
        {"copy", {{Lid, b}, {Copy}, {Mult}}, 16},
        {"copy of a push", {{Push, 3}, {Copy}, {Mult}}, 9},
        {"swap", {{Push, 2}, {Lid, b}, {Swap}, {Lt}}, 0},
        {"pop", {{Push, 1}, {Push, 2}, {Pop}}, 1},
        {"load", {{Push, b}, {Load}}, 4},
        {"load of a constant", {{Push, c7}, {Load}}, 7},
        {"a clock is its number", {{Lid, clockY}}, 2},
        {"loadN", {{Push, a0}, {LoadN, 3}, {Plus}, {Plus}}, 6},
        {"loadN 1", {{Push, a0 + 1}, {LoadN, 1}}, 2},
        {"array", {{Push, 10}, {Push, 2}, {Array, 3, 4}}, 18},
        {"array element", {{Push, a0}, {Push, 2}, {Array, 3, 1}, {Load}}, 3},
        {"array index too large", {{Push, a0}, {Push, 3}, {Array, 3, 1}, {Load}}, 0, index, 2},
        {"array index negative", {{Push, a0}, {Push, -1}, {Array, 3, 1}}, 0, index, 2},
        {"array index from the state", {{Push, a0}, {Lid, b}, {Array, 3, 1}}, 0, index, 2},
        {"jmpz falls through and pops",
         {{Push, 9}, {Push, 1}, {Jmpz, 7}, {Halt}, jumpTarget({Push, 3}), {Plus}},
         9},
        {"jmpz jumps and pops",
         {{Push, 9}, {Push, 0}, {Jmpz, 7}, {Halt}, jumpTarget({Push, 3}), {Plus}},
         12},
        {"jmp", {{Push, 1}, {Jmp, 6}, {Push, 2}, jumpTarget({Push, 3}), {Plus}}, 4},
        // Instructions that run together in one step.
        {"lid, copy, jmpz falls through",
         {{Lid, b}, {Copy}, {Jmpz, 8}, {Push, 3}, {Plus}, jumpTarget({Nop})},
         7},
        {"lid, copy, jmpz jumps",
         {{Push, b}, {Push, 0}, {Store}, {Lid, b}, {Copy}, {Jmpz, 13}, {Push, 3}, {Plus},
          jumpTarget({Push, 5}), {Plus}},
         5,
         "",
         -1,
         {1, 2, 3, 0, 9, 9, 9}},
        {"not, not, copy, jmpz",
         {{Lid, b}, {Not}, {Not}, {Copy}, {Jmpz, 10}, {Push, 3}, {Plus}, jumpTarget({Push, 5}),
          {Plus}},
         9},
        {"not, jmpz",
         {{Push, 9}, {Lid, b}, {Not}, {Jmpz, 9}, {Push, 3}, jumpTarget({Push, 5}), {Plus}},
         14},
        {"a jump into a group",
         {{Push, 1}, {Jmp, 6}, {Lid, b}, jumpTarget({Copy}), {Jmpz, 12}, {Push, 3}, {Plus},
          jumpTarget({Push, 5}), {Plus}},
         9},
        {"store", {{Push, b}, {Push, -7}, {Store}}, b, "", -1, {1, 2, 3, -7, 9, 9, 9}},
        {"store out of range", {{Push, b}, {Push, 101}, {Store}}, 0, range, 2},
        {"storeN",
         {{Push, a0}, {Push, 4}, {Push, 5}, {Push, 6}, {StoreN, 3}},
         a0,
         "",
         -1,
         {4, 5, 6, 4, 9, 9, 9}},
        {"storeN keeps the cells before the one out of range",
         {{Push, a0}, {Push, 5}, {Push, 11}, {StoreN, 2}},
         0,
         range,
         3,
         {5, 2, 3, 4, 9, 9, 9}},
        {"storeN 1", {{Push, b}, {Push, -3}, {StoreN, 1}}, b, "", -1, {1, 2, 3, -3, 9, 9, 9}},
        {"assignN", {{Push, c0}, {Push, a0}, {AssignN, 3}}, c0, "", -1, {1, 2, 3, 4, 1, 2, 3}},
        {"loadN storeN",
         {{Push, c0}, {Push, a0}, {LoadN, 3}, {StoreN, 3}},
         c0,
         "",
         -1,
         {1, 2, 3, 4, 1, 2, 3}},
        {"load store",
         {{Push, c0}, {Push, a0 + 2}, {Load}, {Store}},
         c0,
         "",
         -1,
         {1, 2, 3, 4, 3, 9, 9}},
        {"assignN out of range", {{Push, s}, {Push, b}, {AssignN, 1}}, 0, range, 2},
        {"increment", {{Push, b}, {Push, 3}, {Increment}}, b, "", -1, {1, 2, 3, 7, 9, 9, 9}},
        {"increment out of range", {{Push, b}, {Push, 97}, {Increment}}, 0, range, 2},
        {"compareN of equals", {{Push, a0}, {Push, a0}, {CompareN, 3}}, 1},
        {"compareN of different cells", {{Push, a0}, {Push, c0}, {CompareN, 3}}, 0},
        {"compareN 0", {{Push, a0}, {Push, c0}, {CompareN, 0}}, 1},
        {"static cell", {{Push, s}, {Push, 3}, {Store}, {Pop}, {Lid, s}}, 3},
        {"cexpr without a zone", {{Push, 1}, {Push, 0}, {Push, -5}, {Cexpr, 1}}, 1},
        {"cexpr at the edge of the zone's range",
         {{Push, 1}, {Push, 0}, {Push, -dbm::maxBoundValue}, {Cexpr, 1}},
         1},
        {"cexpr beyond the zone's range",
         {{Push, 1}, {Push, 0}, {Push, 1 << 30}, {Cexpr, 1}},
         0,
         "Clock bound is out of range",
         3},
        {"a clock beyond the zone's range",
         {{Push, clockY}, {Push, 1 << 30}, {Store}},
         0,
         range,
         2},
    };
    for (const Case& c : cases) {
        for (const bool optimise : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (optimise ? ", optimised" : ""));
            const Outcome outcome = run(c.code, optimise);
            EXPECT_EQ(outcome.error, c.error);
            // The value is compared only when the case expects no error.
            if (c.error.empty()) {
                EXPECT_EQ(outcome.value, c.value);
            }
            EXPECT_EQ(outcome.errorAt, c.errorAt);
            EXPECT_EQ(outcome.integers, c.integers);
        }
    }
}

TEST_F(Interpreter, ResultWords) {
    base::Ref<Program> program(new Program(modelVariables()));
    emitAll(*program, {{Push, 1}, {Push, 2}, {Halt}});
    // bare is the address of the final halt, taken before that halt is emitted.
    const int32_t bare = program->size();
    program->emit(0, 0, Halt);
    // run answers the index of the top of the stack, and the values sit from word 1 upward, so 1
    // and 2 are at words 1 and 2.
    EXPECT_EQ(program->run(nullptr, 0), 2);
    EXPECT_EQ(program->getStack()[1], 1);
    EXPECT_EQ(program->getStack()[2], 2);
    // A run of just a halt leaves the stack empty and answers 0, and the expression then evaluates
    // to 0.
    EXPECT_EQ(program->run(nullptr, bare), 0);
    EXPECT_EQ(ProgramExpression(program, bare).evaluate(nullptr), 0);
}

// sum() adds n, n-1, ..., 1 into a local with a loop and stores the total
// through its return cell; main calls it twice and adds the two results.
TEST_F(Interpreter, UserFunctionWithALoopCalledTwice) {
    for (const bool optimise : {false, true}) {
        SCOPED_TRACE(optimise ? "optimised" : "plain");
        OptimiserSetting setting(optimise);
        base::Ref<VariableTable> variables(new VariableTable());
        const int32_t n = variables->addStaticVariable("sum.n", 0, 100)->index;
        const int32_t total = variables->addStaticVariable("sum.total", 0, 10000)->index;
        const int32_t ret = variables->addStaticVariable("sum.return", INT_MIN, INT_MAX)->index;
        const int32_t result = variables->addStaticVariable("sum.result", 0, 10000)->index;
        // The function starts at address 0, so the constant 0 serves as its entry for Call.
        const int32_t entry = variables->addConstantVariable(0)->index;
        const int32_t out = variables->addRegularVariable(3)->index;  // b
        base::Ref<Program> program(new Program(variables));
        Program& p = *program;

        const auto assign = [&](int32_t cell, int32_t value) {
            emitAll(p, {{Push, cell}, {Push, value}, {Store}, {Pop}});
        };
        EXPECT_EQ(p.label(), 0);
        assign(total, 0);
        const int32_t loop = p.label();
        emitAll(p, {{Push, 0}, {Lid, n}, {Lt}});
        // Two words are reserved for a jmpz whose target, the loop's exit, is not known yet; they
        // are patched once the exit label exists.
        const int32_t exit = p.reserve(0, 0, 2);
        // total += n, then n is decremented by adding -1, and the loop repeats while 0 < n.
        emitAll(p, {{Push, total}, {Lid, total}, {Lid, n}, {Plus}, {Store}, {Pop}});
        emitAll(p, {{Push, n}, {Push, -1}, {Increment}, {Pop}, {Jmp, loop}});
        p.patch(exit, word(Jmpz));
        p.patch(exit + 1, p.label());
        // ret holds a cell's index, so Lid ret pushes that index and Store writes total into the
        // cell it names.
        emitAll(p, {{Lid, ret}, {Lid, total}, {Store}, {Pop}, {Return}});

        const int32_t main = p.label();
        emitAll(p, {{Push, out}});
        assign(n, 4);
        // ret is set to result's index, so each call leaves its total in result: 4+3+2+1 = 10,
        // then 3+2+1 = 6.
        assign(ret, result);
        emitAll(p, {{Push, entry}, {Call}, {Push, result}, {Load}});
        assign(n, 3);
        // The final Store writes 16 into b through the address pushed first and leaves that
        // address as the only word.
        emitAll(p, {{Push, entry}, {Call}, {Push, result}, {Load}, {Plus}, {Store}, {Halt}});

        RecordingState state(4, 0);
        const int32_t top = p.run(&state, main);
        EXPECT_EQ(state.integers[3], 10 + 6);
        EXPECT_EQ(top, 1);  // the calls left the stack as they found it
        EXPECT_EQ(p.getStack()[1], out);
    }
}

TEST_F(Interpreter, EndlessRecursionStopsWithAnError) {
    base::Ref<VariableTable> variables(new VariableTable());
    const int32_t f = variables->addConstantVariable(0)->index;
    base::Ref<Program> program(new Program(variables));
    // Address 0 pushes its own entry and calls it, so the recursion never ends. The error's start
    // is the push's start, 70.
    program->emit(70, 75, Push, f);
    program->emit(80, 85, Call);
    program->emit(90, 95, Return);
    // Calls fill the odd words, so the push of a frame meets the end.
    EXPECT_EQ(overflowPosition(*program, f, nullptr), 70u);
}

// A recursion whose frames reach the end of the stack array inside a group
// of instructions that usually run in one step: the overflow is reported at
// the instruction that meets the end. Each frame takes a call word, the
// pushes, the lid and the push of the entry; the padding sets where the end
// falls (1024 words).
TEST_F(Interpreter, StackOverflowInsideAFusedGroup) {
    struct Case {
        int32_t padding;
        uint32_t failing;
    };
    // 1 push: 4 words a frame, the copy meets word 1024; 2: the lid.
    for (const Case& c : {Case{1, 40}, Case{2, 30}}) {
        SCOPED_TRACE(c.padding);
        base::Ref<VariableTable> variables(new VariableTable());
        const int32_t f = variables->addConstantVariable(0)->index;
        const int32_t seven = variables->addConstantVariable(7)->index;
        base::Ref<Program> program(new Program(variables));
        // The optimiser is off, so the group lid, copy, jmpz stays exactly as emitted.
        OptimiserSetting off(false);
        for (int32_t k = 0; k < c.padding; ++k) program->emit(10, 15, Push, 0);
        program->emit(30, 35, Lid, seven);
        program->emit(40, 45, Copy);
        // The lid reads 7, so the jmpz, which pops the copy, never jumps, and each frame keeps the
        // paddings and the 7.
        program->emit(50, 55, Jmpz, 0);
        program->emit(60, 65, Push, f);
        program->emit(70, 75, Call);
        program->emit(80, 85, Return);
        EXPECT_EQ(overflowPosition(*program, f, nullptr), c.failing);
    }
}

// A recursion that runs into the end of the stack array where a lid reads 0
// and takes a shortcut over not and jmpz to the next call: the overflow is
// reported at the instruction the code reports it at when the lid reads a
// static cell and runs one step at a time.
TEST_F(Interpreter, StackOverflowUnderAShortcut) {
    for (const int32_t padding : {0, 1, 2}) {
        SCOPED_TRACE(padding);
        std::vector<uint32_t> failing;
        for (const bool integer : {true, false}) {
            base::Ref<VariableTable> variables(new VariableTable());
            const int32_t f = variables->addConstantVariable(0)->index;
            const int32_t v = integer ? variables->addRegularVariable(0)->index
                                      : variables->addStaticVariable("s", 0, 1)->index;
            base::Ref<Program> program(new Program(variables));
            OptimiserSetting off(false);
            for (int32_t k = 0; k < padding; ++k) program->emit(10, 15, Push, 0);
            // With v = 0 the not gives 1, so jmpz falls through to the recursive call; the other
            // value jumps to the return.
            program->emit(30, 35, Lid, v);
            program->emit(40, 45, Not);
            const int32_t jump = program->size();
            program->emit(50, 55, Jmpz, 0);
            program->emit(60, 65, Push, f);
            program->emit(70, 75, Call);
            // The jmpz target is patched to the return, just past the call.
            program->patch(jump + 1, program->label());
            program->emit(80, 85, Return);
            RecordingState state(1);
            failing.push_back(overflowPosition(*program, f, &state));
        }
        // The integer version, whose lid may shortcut, must report the same position as the static
        // version.
        EXPECT_EQ(failing[0], failing[1]);
    }
}

// Random programs of tests, jumps and stack moves over a constant and three
// cells give the same result and stack words when the cells are integers of
// the state, whose lids reading 0 take shortcuts, as when they are static
// cells with the same values, whose lids run one by one. Jumps go forward
// only, and sixteen pushes first keep every pop above the bottom.
TEST_F(Interpreter, ShortcutsOfZeroLoadsRunLikeTheCode) {
    constexpr int32_t cells = 4;
    base::Ref<VariableTable> integers(new VariableTable());
    base::Ref<VariableTable> statics(new VariableTable());
    // In both tables index 0 is the constant 7 and indices 1 to 3 are the three cells, so Lid 0 to
    // 3 reads the same variables.
    for (const auto& table : {integers, statics}) table->addConstantVariable(7);
    std::vector<StaticVariable*> staticCells;
    for (int32_t slot = 0; slot + 1 < cells; ++slot) {
        integers->addRegularVariable(slot);
        staticCells.push_back(statics->addStaticVariable("s", 0, 1));
    }
    const Opcode choices[] = {Push, Lid, Lid, Lid, Not,  Copy, Pop,  Swap, And,
                              Mult, Bor, Eq,  Lt,  Plus, Jmpz, Jmpz, Jmp};
    std::mt19937 random(23);
    const auto pick = [&](int32_t n) {
        return std::uniform_int_distribution<int32_t>(0, n - 1)(random);
    };
    OptimiserSetting off(false);
    for (int32_t trial = 0; trial < 300; ++trial) {
        Code code;
        for (int32_t k = 0; k < 16; ++k) code.push_back({Push, 5 + k});
        const size_t body = code.size();
        for (int32_t k = 0; k < 12; ++k) {
            const Opcode opcode = choices[pick(std::size(choices))];
            // Pushes are 0 to 2, so tests and logic see zeros as well as non-zeros.
            code.push_back({opcode, opcode == Push ? pick(3) : opcode == Lid ? pick(cells) : 0});
        }
        code.push_back({Halt});
        std::vector<int32_t> addresses;
        int32_t address = 0;
        for (const Instruction& instruction : code) {
            addresses.push_back(address);
            // Jump operands are word addresses, so each instruction's address adds one word plus
            // its operand count.
            address += 1 + static_cast<int32_t>(Program::getOperandCount(word(instruction.opcode)));
        }
        for (size_t k = body; k + 1 < code.size(); ++k) {
            if (code[k].opcode == Jmpz || code[k].opcode == Jmp) {
                const auto later = static_cast<int32_t>(code.size() - k - 1);
                // The target is one of the later instructions, up to the final halt, so every run
                // moves forward and ends.
                code[k].first = addresses[k + 1 + static_cast<size_t>(pick(later))];
            }
        }
        base::Ref<Program> fast(new Program(integers));
        base::Ref<Program> slow(new Program(statics));
        emitAll(*fast, code);
        emitAll(*slow, code);
        // The eight bit patterns give every mix of 0 and 1 over the three cells; bit slot holds
        // that cell's value.
        for (int32_t bits = 0; bits < 8; ++bits) {
            SCOPED_TRACE("program " + std::to_string(trial) + " on " + std::to_string(bits));
            RecordingState state(cells - 1);
            for (int32_t slot = 0; slot + 1 < cells; ++slot) {
                state.integers[slot] = bits >> slot & 1;
                // The static cells are set directly with a null state, matching the integers just
                // written.
                staticCells[slot]->setValue(nullptr, bits >> slot & 1);
            }
            const int32_t top = fast->run(&state, 0);
            ASSERT_EQ(top, slow->run(&state, 0));
            // The stack is compared word by word from 1 up to the top, and the tops themselves
            // were checked just before.
            for (int32_t k = 1; k <= top; ++k) {
                ASSERT_EQ(fast->getStack()[k], slow->getStack()[k]) << k;
            }
        }
    }
}

// cexpr i j bound tests whether the zone meets x_i - x_j within the bound;
// guards run on live, shared states, so it must never restrict the zone.
TEST_F(Interpreter, CexprOnlyAsksTheZone) {
    base::Ref<Program> program(new Program(modelVariables()));
    const int32_t yWithinFiveOfX = program->size();
    // Cexpr's operand 0 makes a non-strict test and 1 a strict one, as the names xAtMostThree and
    // xBelowThree show.
    emitAll(*program, {{Push, 2}, {Push, 1}, {Push, 5}, {Cexpr, 0}, {Halt}});
    const int32_t xBelowThree = program->size();
    emitAll(*program, {{Push, 1}, {Push, 0}, {Push, 3}, {Cexpr, 1}, {Halt}});
    const int32_t xAtMostThree = program->size();
    emitAll(*program, {{Push, 1}, {Push, 0}, {Push, 3}, {Cexpr, 0}, {Halt}});

    // 3 <= x <= 10 and y - x = 7.
    base::Ref<System> system(new System(0));
    system->analyse();
    PooledStateGuard state(SymbolicState::create(system.get()));
    dbm::fed_t& zone = state.get()->zone;
    zone.setZero();
    // After setZero and the reset, y = 7 and x = 0. up lets time pass, keeping y - x = 7, and the
    // constraints then keep x within [3, 10].
    zone.resetClock(2, 7);
    zone.up();
    const dbm::clock_constraint_t xFromThreeToTen[] = {{1, 0, dbm::lessEqual(10)},
                                                       {0, 1, dbm::lessEqual(-3)}};
    ASSERT_TRUE(zone.constrainAll(xFromThreeToTen, 2));
    const dbm::fed_t before = zone;

    // y - x is always 7, so y - x <= 5 fails; x >= 3 rules out x < 3, while x = 3 meets x <= 3.
    EXPECT_EQ(ProgramExpression(program, yWithinFiveOfX).evaluate(state.get()), 0);
    EXPECT_EQ(ProgramExpression(program, xBelowThree).evaluate(state.get()), 0);
    EXPECT_EQ(ProgramExpression(program, xAtMostThree).evaluate(state.get()), 1);
    EXPECT_EQ(zone.head(), before.head()) << "the zone's record was copied";
    EXPECT_EQ(zone.relation(before), dbm::Equal);
    EXPECT_EQ(zone.size(), 1u);
}

// A clock takes values up to the zone library's limit; beyond it the store
// fails and leaves the zone as it was.
TEST_F(Interpreter, ClockStoresKeepTheZoneInRange) {
    base::Ref<System> system(new System(0));
    system->analyse();
    PooledStateGuard state(SymbolicState::create(system.get()));
    // maxBoundValue is taken, while 1 << 30 and -1 must fail with the zone left as it was.
    for (const int32_t value : {dbm::maxBoundValue, 1 << 30, -1}) {
        SCOPED_TRACE(value);
        base::Ref<Program> program(new Program(modelVariables()));
        emitAll(*program, {{Push, clockY}, {Push, value}, {Store}, {Halt}});
        dbm::fed_t& zone = state.get()->zone;
        // Each value starts from a fresh initial zone, so the earlier iterations cannot affect it.
        zone.setInit();
        const dbm::fed_t before = zone;
        try {
            ProgramExpression(program, 0).evaluate(state.get());
            EXPECT_EQ(value, dbm::maxBoundValue);
            // After the store, y's upper bound is exactly the value stored.
            EXPECT_EQ(zone.firstZone()(2, 0), dbm::lessEqual(value));
        } catch (const CannotEvaluateExpression& error) {
            EXPECT_STREQ(error.what(), "Assignment is out of range");
            EXPECT_EQ(zone.head(), before.head());
        }
    }
}

// Loads read each kind of cell as its variable's evaluate does: on the
// symbolic state itself, and on a view whose integers and metas are its own
// and that hides the symbolic state, in every pair of locations.
class InterpreterOnModel : public ModelTablesTest {};

TEST_F(InterpreterOnModel, LoadsReadWhatTheVariablesEvaluate) {
    using fixture::SmallModel;
    SmallModel model;
    base::Ref<VariableTable> variables(new VariableTable());
    variables->addConstantVariable(-3);
    variables->addClockVariable(SmallModel::y);
    variables->addRegularVariable(SmallModel::i);
    variables->addRegularVariable(SmallModel::j);
    variables->addMetaVariable(SmallModel::m);
    // The static cell is set to 8 before the program runs, outside any state.
    variables->addStaticVariable("s", 0, 9)->setValue(nullptr, 8);
    for (Location* location : {model.p0, model.p1, model.p2}) {
        variables->addLocationVariable(0, location);
    }
    for (Location* location : {model.q0, model.q1}) variables->addLocationVariable(1, location);
    const auto cells = static_cast<int32_t>(variables->size());
    base::Ref<Program> program(new Program(variables));
    // LoadN over all cells from 0 puts cell k at stack word k + 1.
    emitAll(*program, {{Push, 0}, {LoadN, cells}, {Halt}});

    PooledStateGuard state(SymbolicState::create(model.system.get()));
    SymbolicState* symbolic = state.get();
    symbolic->getIntegers()[SmallModel::i] = 2;
    symbolic->getIntegers()[SmallModel::j] = -7;
    symbolic->getMetas()[SmallModel::m] = 11;
    int32_t integers[2];
    int32_t metas[2];
    // The view has its own integers and metas: j is 9 and m is 12 there, against -7 and 11 in the
    // symbolic state.
    SimulatingStateDecorator view(symbolic, integers, metas);
    integers[SmallModel::j] = 9;
    metas[SmallModel::m] = 12;
    for (Location* p : {model.p0, model.p1, model.p2}) {
        for (Location* q : {model.q0, model.q1}) {
            symbolic->setLocation(0, p);
            symbolic->setLocation(1, q);
            for (PublicState* on : {static_cast<PublicState*>(symbolic),
                                    static_cast<PublicState*>(&view)}) {
                SCOPED_TRACE(p->name + "," + q->name + (on == &view ? " on the view" : ""));
                const int32_t top = program->run(on, 0);
                ASSERT_EQ(top, cells);
                for (int32_t k = 0; k < cells; ++k) {
                    // Every cell's load must equal its variable's evaluate on the same state, so
                    // the view's own values show through where the variables use them.
                    EXPECT_EQ(program->getStack()[k + 1], variables->at(k)->evaluate(on)) << k;
                }
            }
        }
    }
}

TEST_F(Interpreter, UnknownOpcodeIsABug) {
    base::Ref<Program> program(new Program(modelVariables()));
    emitAll(*program, {{Push, 1}, {Nop}, {Halt}});
    // Word 2 is the Nop, just after the push's two words, and patching in a word that is not a
    // known opcode must make run throw Bug.
    program->patch(2, 37);
    EXPECT_THROW(program->run(nullptr, 0), Bug);
}

}  // namespace
