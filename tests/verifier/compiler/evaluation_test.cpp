// Compile-time evaluation, expression code and expression objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "byte_code_fixture.h"
#include "compiler_fixture.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/trivial_expressions.h"

using namespace fixture;

namespace {

// Shared constants: two equal structs and an unequal one, constant arrays (cb with a negative
// range), and functions that return a struct or an int.
const char* const constants = R"(
typedef struct { int a; int b; } Pair;
const Pair p12 = {1, 2}, q12 = {1, 2}, p13 = {1, 3};
const int ca[3] = {4, 5, 6};
const int[-2,0] cb[3] = {-2, -1, 0};
const bool yes = true;
Pair make(int v) { Pair p = {v, v + 1}; return p; }
int twice(int v) { return 2 * v; }
)";

// Evaluating at compile time must leave the program's code and the variable table as they were.
TEST_F(CompilerTest, ConstantExpressionsEvaluateAndLeaveNoTrace) {
    CompiledGlobals model(std::string(constants) + idleSystem);
    struct Case {
        const char* text;
        int32_t value;
    };
    // Worked values: 7 / 2 = 3, 7 % 3 = 1, 7 & 3 = 3, 7 | 8 = 15 and 7 ^ 2 = 5. 1 << 33 is
    // expected to give 2 and -8 >> 1 gives -4, while <? and >? give 2 and 9. The least int divided
    // by -1 compares equal to itself. A 1 / 0 behind a deciding && or || is never evaluated. An
    // empty quantifier range makes forall true and exists false. make(1).b + make(10).a = 2 + 10.
    const std::vector<Case> cases = {
        {"2 * 3 + 1", 7},
        {"7 - 10", -3},
        {"7 / 2 + 7 % 3 + (7 & 3) + (7 | 8) + (7 ^ 2)", 3 + 1 + 3 + 15 + 5},
        {"(1 << 33) + (-8 >> 1) + (3 <? 2) + (3 >? 9)", 2 - 4 + 2 + 9},
        {"(-2147483647 - 1) / -1 == -2147483647 - 1", 1},
        {"7 % -1 + -(-5)", 5},
        {"(1 < 2) + (2 <= 2) * 10 + (3 > 2) * 100 + (2 >= 3) * 1000 + !yes", 111},
        {"0 && 1 / 0", 0},
        {"yes || 1 / 0", 1},
        {"yes && 3", 1},
        {"forall (i : int[0,2]) ca[i] > 3", 1},
        {"forall (i : int[0,2]) ca[i] > 4", 0},
        {"exists (i : int[0,2]) ca[i] == 6", 1},
        {"forall (i : int[3,2]) false", 1},
        {"exists (i : int[3,2]) true", 0},
        {"exists (i : int[5,5]) i == 5", 1},
        {"yes ? 4 : 5", 4},
        {"(!yes ? ca : ca)[1]", 5},
        {"cb[-1 + 1] + cb[1]", -3},
        {"p12 == q12", 1},
        {"p12 != p13", 1},
        {"p12.b + p13.b * 10", 32},
        {"make(1).b + make(10).a", 12},
        {"twice(twice(3))", 12},
    };
    // Sizes before the cases, which each evaluation must leave unchanged.
    const int32_t code = model.compiler->getProgram()->size();
    const uint32_t cells = model.compiler->getVariableTable()->size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(model.compiler->evaluate(model.parse(c.text)), c.value);
        EXPECT_EQ(model.compiler->getProgram()->size(), code);
        EXPECT_EQ(model.compiler->getVariableTable()->size(), cells);
    }
}

TEST_F(CompilerTest, EvaluationErrorsPointAtTheFailingSubexpression) {
    CompiledGlobals model(std::string(constants) + idleSystem);
    struct Case {
        const char* text;
        std::vector<uint32_t> path;  // sub-expression indices to the culprit
        const char* message;
    };
    const std::vector<Case> cases = {
        {"1 + 5 / 0", {1}, "Division by zero"},          {"1 + 5 % 0", {1}, "Division by zero"},
        {"ca[3] + 1", {0}, "Index out of range"},        {"2 * cb[-3]", {1}, "Index out of range"},
        {"1 << -1", {}, "Left shift count is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KESTO::expression_t e = model.parse(c.text);
        KESTO::expression_t culprit = e;
        // Each index picks a sub-expression, so {1} names the right operand of 1 + 5 / 0, and the
        // empty path names the whole shift.
        for (uint32_t i : c.path) culprit = culprit[i];
        try {
            model.compiler->evaluate(e);
            ADD_FAILURE() << "no error";
        } catch (const CannotEvaluateExpression& error) {
            EXPECT_STREQ(error.what(), c.message);
            // The error carries the culprit's position, not the whole expression's.
            EXPECT_EQ(error.getPosition().start, culprit.getPosition().start);
            EXPECT_EQ(error.getPosition().end, culprit.getPosition().end);
        }
    }
}

TEST_F(CompilerTest, ObjectResultsAreKeptOnlyWhenAskedFor) {
    CompiledGlobals model(std::string(constants) + idleSystem);
    const base::Ref<VariableTable>& table = model.compiler->getVariableTable();
    const uint32_t cells = table->size();
    std::vector<int32_t> values{99};
    // Without keeping, the struct's two fields 4 and 5 come back as values ahead of the 99 already
    // there, and no cell is added.
    EXPECT_FALSE(model.compiler->evaluateCells(model.parse("make(4)"), values, false));
    EXPECT_EQ(values, std::vector<int32_t>({4, 5, 99}));
    EXPECT_EQ(table->size(), cells);

    values.clear();
    // With keeping, values gets one entry: the index of the first of two new cells appended to the
    // table. The second cell holds make(7).b = 8.
    EXPECT_TRUE(model.compiler->evaluateCells(model.parse("make(7)"), values, true));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], static_cast<int32_t>(cells));
    EXPECT_EQ(table->size(), cells + 2);
    EXPECT_EQ(table->at(values[0] + 1)->evaluate(nullptr), 8);
}

TEST_F(CompilerTest, SubscriptedAssignmentCode) {
    // Turns the optimiser off while plain lives, so the code is as emitted.
    OptimiserSetting plain(false);
    // Cell 0 is the clock t(0), so a takes cells 1 to 5, i cell 6 and x cell 7.
    CompiledGlobals model("int a[5]; int i; int x;" + std::string(idleSystem));
    const base::Ref<Program>& program = model.compiler->getProgram();
    const int32_t start = program->size();
    model.compiler->emitExpression(model.parse("a[i] = x + 1"));
    std::vector<int32_t> code(program->getCode().begin() + start, program->getCode().end());
    auto w = [](Opcode op) { return word(op); };
    // The code pushes a's base 1 and loads i from cell 6 before Array, whose first operand is a's
    // length 5. It then loads x from cell 7, adds 1 and stores.
    EXPECT_EQ(code, std::vector<int32_t>({w(Opcode::Push),
                                          1,
                                          w(Opcode::Push),
                                          6,
                                          w(Opcode::LoadN),
                                          1,
                                          w(Opcode::Push),
                                          0,
                                          w(Opcode::Plus),
                                          w(Opcode::Array),
                                          5,
                                          1,
                                          w(Opcode::Push),
                                          7,
                                          w(Opcode::LoadN),
                                          1,
                                          w(Opcode::Push),
                                          1,
                                          w(Opcode::Plus),
                                          w(Opcode::Store)}));
}

TEST_F(CompilerTest, ClockComparisonsBecomeZoneTests) {
    OptimiserSetting plain(false);
    CompiledGlobals model("clock x, y; const int k = 3;" + std::string(idleSystem));
    const base::Ref<Program>& program = model.compiler->getProgram();
    auto w = [](Opcode op) { return word(op); };
    const int32_t push = w(Opcode::Push), load = w(Opcode::LoadN), cexpr = w(Opcode::Cexpr),
                  minus = w(Opcode::Uminus);
    // x is clock 1 at cell 1, y clock 2 at cell 2, k at cell 3.
    struct Case {
        const char* text;
        std::vector<int32_t> code;
    };
    // x > k is tested as 0 - x < -k. x == 2 is tested as x - 0 <= 2 and 0 - x <= -2, joined by
    // And. The word after Cexpr is 1 for the strict < and > and 0 for <= and ==.
    const std::vector<Case> cases = {
        {"x - y < 3", {push, 1, load, 1, push, 2, load, 1, push, 3, cexpr, 1}},
        {"x > k", {push, 0, push, 1, load, 1, push, 3, load, 1, minus, cexpr, 1}},
        {"x <= 2", {push, 1, load, 1, push, 0, push, 2, cexpr, 0}},
        {"x == 2", {push, 1, load, 1, push, 0, push, 2, cexpr, 0,  //
                    push, 0, push, 1, load, 1, push, 2, minus, cexpr, 0, w(Opcode::And)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KESTO::expression_t e = model.parse(c.text);
        const int32_t start = program->size();
        model.compiler->emitExpression(e);
        std::vector<int32_t> code(program->getCode().begin() + start, program->getCode().end());
        EXPECT_EQ(code, c.code);
        // The zone test fails at the comparison (a bound out of range).
        for (size_t k = 0; k + 1 < code.size(); ++k) {
            if (code[k] == cexpr && code[k + 1] <= 1) {
                EXPECT_EQ(program->getPositions()[start + k].start, e.getPosition().start);
                EXPECT_EQ(program->getPositions()[start + k].end, e.getPosition().end);
            }
        }
    }
}

TEST_F(CompilerTest, ExpressionObjects) {
    CompiledGlobals model("const int k = 4; int n; chan c[3]; clock x;" + std::string(idleSystem));
    Compiler& compiler = *model.compiler;
    // A literal compiles to the same object makeConstant gives, and a variable compiles to the
    // table's own object.
    EXPECT_EQ(compiler.compileValue(model.parse("5")), compiler.makeConstant(5));
    EXPECT_EQ(compiler.compileValue(model.parse("n")).get(),
              compiler.getVariable(model.global("n")->getAbsoluteOffset()));
    // The channels c[0..2] have ids 1..3.
    ExpressionRef receive = compiler.compileValue(KESTO::expression_t::makeSync(
        model.parse("c[2]"), KESTO::SYNC_RECEIVE, KESTO::position_t()));
    // c[2] is channel 3, and the receive evaluates to the negated id.
    EXPECT_EQ(receive->evaluate(nullptr), -3);
    ExpressionRef computed = compiler.compileValue(model.parse("k * 2 + 1"));
    // k * 2 + 1 is not folded into a Constant but run as a program, still giving 9.
    EXPECT_NE(dynamic_cast<ProgramExpression*>(computed.get()), nullptr);
    EXPECT_EQ(computed->evaluate(nullptr), 9);
    base::Ref<ProgramExpression> update = compiler.compileUpdate(model.parse("x = 0"));
    // An update runs in the compiler's one program.
    EXPECT_EQ(update->getProgram(), compiler.getProgram());

    // In compile-only mode even a constant comes back as a program expression.
    setCompileOnlyMode(true);
    ExpressionRef coded = compiler.makeConstant(5);
    resetCompileOnlyMode();
    auto* program = dynamic_cast<ProgramExpression*>(coded.get());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->evaluate(nullptr), 5);
}

TEST_F(CompilerTest, ConstantsAreSharedAcrossModels) {
    ExpressionRef first;
    {
        CompiledGlobals model("const int k = 4;" + std::string(idleSystem));
        // first keeps the constant alive after its model is gone.
        first = model.compiler->makeConstant(5);
    }
    CompiledGlobals model("const int j = 3;" + std::string(idleSystem));
    // A second model gets that same object for the value 5.
    EXPECT_EQ(model.compiler->makeConstant(5), first);
    EXPECT_NE(dynamic_cast<Constant*>(first.get()), nullptr);
}

// Logical operators and quantifiers read from a state keep their values,
// evaluation order and short cuts (a function with an effect counts its
// calls) on every valuation, with the optimiser and without it.
TEST_F(CompilerTest, TruthValuesOnEveryValuation) {
    // calls is in [0,100], and hit raises it on each call, so the count shows which operands ran.
    const std::string text = "int[0,1] b[3]; int[0,100] calls;\n"
                             "bool hit(int v) { calls++; return v != 0; }\n";
    CompiledGlobals model(text + idleSystem);
    using Values = std::array<int32_t, 3>;
    struct Case {
        const char* text;
        std::function<int32_t(const Values&)> value;
        std::function<int32_t(const Values&)> calls;
    };
    // The call count for cases whose expression calls no function.
    const auto none = [](const Values&) { return 0; };
    // The value of a run that fails with "Index out of range".
    constexpr int32_t outOfRange = -1;
    // hit runs in b[0] && hit(b[1]) only when b[0] is set, and in !(b[0] || hit(b[1])) only when
    // b[0] is not set. The exists over [0,3] reaches the bad subscript 3 only when all of b is 0.
    // The forall reaches it only when b[0] and b[2] are both 0, since b[1] alone is excused by i
    // == 1. No truth value is -1, so outOfRange can mark the expected error.
    const std::vector<Case> cases = {
        {"forall (i : int[0,2]) forall (j : int[0,2]) b[i] && b[j] imply i == j",
         [](const Values& v) { return v[0] + v[1] + v[2] <= 1; }, none},
        {"b[0] && hit(b[1])", [](const Values& v) { return v[0] && v[1]; },
         [](const Values& v) { return v[0]; }},
        {"!(b[0] || hit(b[1])) || b[2]",
         [](const Values& v) { return (!v[0] && !v[1]) || v[2]; },
         [](const Values& v) { return 1 - v[0]; }},
        {"(exists (i : int[0,2]) b[i]) && hit(b[2])",
         [](const Values& v) { return (v[0] || v[1] || v[2]) && v[2]; },
         [](const Values& v) { return v[0] || v[1] || v[2]; }},
        // The subscript 3 fails only when no earlier instance decides.
        {"exists (i : int[0,3]) b[i]",
         [](const Values& v) { return v[0] || v[1] || v[2] ? 1 : outOfRange; }, none},
        {"forall (i : int[0,3]) !b[i] || i == 1",
         [](const Values& v) { return v[0] || v[2] ? 0 : outOfRange; }, none},
        {"exists (i : int[0,2]) i == 2 && b[i]", [](const Values& v) { return v[2]; }, none},
        {"(b[0] ? hit(b[1]) : b[2]) && (b[1] or not b[2])",
         [](const Values& v) { return (v[0] ? v[1] : v[2]) && (v[1] || !v[2]); },
         [](const Values& v) { return v[0]; }},
        {"(b[0] && b[1]) + (b[1] || b[2]) * 2 + !(b[0] && 0) * 4 + (1 && b[2] || 0) * 8",
         [](const Values& v) { return (v[0] && v[1]) + (v[1] || v[2]) * 2 + 4 + v[2] * 8; },
         none},
        {"(forall (i : int[2,1]) b[i]) + (exists (i : int[2,1]) b[i]) * 2",
         [](const Values&) { return 1; }, none},
        {"b[0] && (b[1] || b[2]) ? 5 : 6",
         [](const Values& v) { return v[0] && (v[1] || v[2]) ? 5 : 6; }, none},
    };
    // The cell of calls, read back below through its variable object.
    const int32_t calls = static_cast<int32_t>(model.global("calls")->getAbsoluteOffset());
    for (const bool optimise : {true, false}) {
        // The same cases are checked with and without the optimiser, and the setting holds until
        // the end of this iteration.
        OptimiserSetting setting(optimise);
        for (const Case& c : cases) {
            // Compiled once per setting, then run on all eight valuations.
            ExpressionRef e = model.compiler->compileValue(model.parse(c.text));
            for (int32_t bits = 0; bits < 8; ++bits) {
                // Bit k of bits gives b[k], so bits = 5 gives b = {1, 0, 1}.
                const Values values = {bits & 1, bits >> 1 & 1, bits >> 2 & 1};
                SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(bits) +
                             (optimise ? "" : " without the optimiser"));
                // A fresh state per valuation, with b as its first three integers and calls after
                // them at 0.
                RecordingState state(static_cast<int32_t>(integerInfoTable().size()));
                std::copy(values.begin(), values.end(), state.integers.begin());
                const int32_t expected = c.value(values);
                if (expected == outOfRange) {
                    const auto error =
                        thrown<CannotEvaluateExpression>([&] { e->evaluate(&state); });
                    ASSERT_TRUE(error);
                    EXPECT_STREQ(error->what(), "Index out of range");
                } else {
                    EXPECT_EQ(e->evaluate(&state), expected);
                }
                // Calls made before an evaluation error still count.
                EXPECT_EQ(model.compiler->getVariable(calls)->evaluate(&state), c.calls(values));
            }
        }
    }
}

}  // namespace
