/*
 * Tests of Program's byte code buffer: emission with source positions, stack-depth estimation,
 * operand counts, the printer and the debug assertions on addresses. They also cover the
 * optimiser, which rewrites the instructions in a window of recent instructions that halt and jump
 * targets cut off. The ByteCode fixture gives, over emptied tables, a regular variable (index 0),
 * the constant 7 (index 1) and clock 2 (index 2), which the cases use by number. OptimiserSetting
 * pins the optimiser on or off for the scope of a test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "byte_code_fixture.h"
#include "model_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/operators.h"
#include "verifier/model/optimiser_switch.h"
#include "verifier/model/program.h"
#include "verifier/model/variable_info.h"

namespace {

using namespace fixture;
using enum Opcode;
using Words = std::vector<int32_t>;

// Variable indices: 0 a regular variable, 1 the constant 7, 2 clock number 2.
class ByteCode : public ModelTablesTest {
protected:
    // The clocks get ids 0 to 2 in this order, so the clock variable 2 stands for y.
    void SetUp() override {
        ModelTablesTest::SetUp();
        for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
        variables->addRegularVariable(integerInfoTable().add("v", 0, 9, 0));
        variables->addConstantVariable(7);
        variables->addClockVariable(2);
    }

    base::Ref<VariableTable> variables{new VariableTable()};
    base::Ref<Program> program{new Program(variables)};
};

// Answers the message of a Bug the call throws, or "no Bug"; any other exception passes through to
// the test.
std::string bugOf(const auto& call) {
    try {
        call();
    } catch (const Bug& bug) {
        return bug.what();
    }
    return "no Bug";
}

TEST_F(ByteCode, Emission) {
    OptimiserSetting off(false);
    EXPECT_EQ(program->size(), 0);
    EXPECT_EQ(program->label(), 0);
    // With the optimiser off, each emit appends the opcode word and then its operands, with one
    // position per word: push 5 and halt give {0, 5, 33}.
    program->emit(3, 4, Push, 5);
    program->emit(3, 4, Halt);
    EXPECT_EQ(program->getCode(), (Words{0, 5, 33}));
    for (const KESTO::position_t& position : program->getPositions()) {
        EXPECT_EQ(position.start, 3u);
        EXPECT_EQ(position.end, 4u);
    }
    EXPECT_TRUE(program->getWindow().empty());  // halt closes it

    // The code is now 10 words: 3 from before, 3 for the array with its two operands, and 1 for
    // each of the four single-word instructions.
    emitAll(*program, {{Array, 3, 4}, {Pop}, {Pop}, {Copy}, {Copy}});
    EXPECT_EQ(program->size(), 10);
    // reserve answers the start address, 10, and fills the two words with Nop. They are left out
    // of the window, so they can be patched later without the optimiser touching them.
    EXPECT_EQ(program->reserve(8, 9, 2), 10);
    EXPECT_EQ(program->getCode().size(), 12u);
    EXPECT_EQ(program->at(10), word(Nop));
    EXPECT_EQ(program->at(11), word(Nop));
    EXPECT_TRUE(program->getWindow().empty());
    program->patch(11, 42);
    EXPECT_EQ(program->at(11), 42);

    // Truncating inside the window drops exactly the entries from there on.
    emitAll(*program, {{Push, 1}, {Load}, {Store}, {Lid, 0}});
    // The window holds the start of each instruction since the last barrier: push at 12 (two
    // words), then load at 14, store at 15 and lid at 16. Truncating at 15 drops store and lid,
    // and cuts the positions to 15.
    EXPECT_EQ(program->getWindow(), (std::vector<uint32_t>{12, 14, 15, 16}));
    program->truncate(15);
    EXPECT_EQ(program->getWindow(), (std::vector<uint32_t>{12, 14}));
    EXPECT_EQ(program->getPositions().size(), 15u);
    program->truncate(15);  // the code size: nothing goes
    EXPECT_EQ(program->size(), 15);
}

TEST_F(ByteCode, DepthEstimateSizesTheStack) {
    OptimiserSetting off(false);
    EXPECT_EQ(program->getDepthEstimate(), 1u);
    EXPECT_EQ(program->getStackCapacity(), 1024u);
    emitAll(*program, {{LoadN, 4}, {Push, 1}, {Lid, 0}, {Call}, {Copy}, {Plus}});
    EXPECT_EQ(program->getDepthEstimate(), 8u);
    // After the truncation the estimate stays at 8, so loadN 1016 brings it to 1024, exactly the
    // capacity, which therefore holds.
    program->truncate(0);  // the estimate never decreases
    emitAll(*program, {{LoadN, 1016}});
    EXPECT_EQ(program->getDepthEstimate(), 1024u);
    EXPECT_EQ(program->getStackCapacity(), 1024u);
    // One more push takes the estimate past 1024, and the capacity then grows to 2050.
    emitAll(*program, {{Push, 1}});
    EXPECT_EQ(program->getStackCapacity(), 2050u);
}

// counts[k] is the operand count of opcode k, for 0 to 36.
TEST_F(ByteCode, OperandCounts) {
    const std::vector<uint32_t> counts = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 2, 1, 1, 0, 0, 0, 0};
    for (int32_t opcode = 0; opcode < 37; ++opcode) {
        EXPECT_EQ(Program::getOperandCount(opcode), counts[opcode]) << opcode;
    }
    // Opcodes outside 0 to 36 are Bugs, whether asked about or emitted.
    for (int32_t opcode : {37, -1, INT_MIN}) {
        EXPECT_EQ(bugOf([&] { Program::getOperandCount(opcode); }), "Unsupported operation");
    }
    EXPECT_EQ(bugOf([&] { program->emit(0, 0, static_cast<Opcode>(37)); }),
              "Unsupported operation");
    // The folding helpers reject operators outside the ones they handle: Div is never folded (see
    // "div stays"), and Plus is no unary operator.
    EXPECT_EQ(bugOf([] { binaryValue(Div, 1, 1); }), "Unexpected operator");
    EXPECT_EQ(bugOf([] { unaryValue(Plus, 1); }), "Unexpected operator");
}

// What the optimiser makes of an emission: every rule, and the near miss
// that stays as emitted.
TEST_F(ByteCode, Rewrites) {
    OptimiserSetting on(true);
    struct Case {
        const char* name;
        Code emitted;
        Words code;
    };
    // Folding wraps in 32 bits: INT_MAX + 1 gives INT_MIN, and 65536 * 65536 gives 0. And turns 2
    // and 3 into 1, and the chain folds 2 + 3 = 5, then 1 ^ 5 = 4. Division and shifts are left as
    // emitted. Push then load becomes lid for a regular variable and push 7 for the constant, and
    // lid of a clock becomes push 2. A double not is dropped only after a comparison. The array
    // rewrite turns index 2 with stride 4 into push 8 and plus, and only for an index within 0 to
    // 2. A jump target or a halt stops any rewrite across it.
    const Case cases[] = {
        {"fold lt", {{Push, 2}, {Push, 3}, {Lt}}, {0, 1}},
        {"fold plus wraps", {{Push, INT_MAX}, {Push, 1}, {Plus}}, {0, INT_MIN}},
        {"fold mult wraps", {{Push, 65536}, {Push, 65536}, {Mult}}, {0, 0}},
        {"fold and", {{Push, 2}, {Push, 3}, {And}}, {0, 1}},
        {"fold min", {{Push, 2}, {Push, -3}, {Min}}, {0, -3}},
        {"fold chain", {{Push, 1}, {Push, 2}, {Push, 3}, {Plus}, {Bxor}}, {0, 4}},
        {"div stays", {{Push, 7}, {Push, 0}, {Div}}, {0, 7, 0, 0, 6}},
        {"shift stays", {{Push, 1}, {Push, 2}, {Blsh}}, {0, 1, 0, 2, 11}},
        {"swap pushes", {{Push, 2}, {Lid, 0}, {Swap}}, {3, 0, 0, 2}},
        {"swap after load stays", {{Lid, 0}, {Load}, {Lid, 0}, {Swap}}, {3, 0, 1, 3, 0, 28}},
        {"not not after eq", {{Lid, 0}, {Push, 2}, {Eq}, {Not}, {Not}}, {3, 0, 0, 2, 16}},
        {"not not after load stays", {{Lid, 0}, {Load}, {Not}, {Not}}, {3, 0, 1, 25, 25}},
        {"push load", {{Push, 0}, {Load}}, {3, 0}},
        {"push load of a constant", {{Push, 1}, {Load}}, {0, 7}},
        {"lid load stays", {{Lid, 0}, {Load}}, {3, 0, 1}},
        {"lid of a clock", {{Lid, 2}}, {0, 2}},
        {"push uminus", {{Push, INT_MIN}, {Uminus}}, {0, INT_MIN}},
        {"lid uminus stays", {{Lid, 0}, {Uminus}}, {3, 0, 24}},
        {"push not", {{Push, 0}, {Not}}, {0, 1}},
        {"push 0 plus", {{Lid, 0}, {Push, 0}, {Plus}}, {3, 0}},
        {"push 2 plus stays", {{Lid, 0}, {Push, 2}, {Plus}}, {3, 0, 0, 2, 4}},
        {"push 1 mult", {{Lid, 0}, {Push, 1}, {Mult}}, {3, 0}},
        {"push 0 mult stays", {{Lid, 0}, {Push, 0}, {Mult}}, {3, 0, 0, 0, 5}},
        {"load store", {{Lid, 0}, {Lid, 0}, {Load}, {Store}}, {3, 0, 3, 0, 21, 1}},
        {"push store stays", {{Lid, 0}, {Push, 3}, {Store}}, {3, 0, 0, 3, 19}},
        {"array", {{Lid, 0}, {Push, 2}, {Array, 3, 4}}, {3, 0, 0, 8, 4}},
        {"array with known base", {{Push, 10}, {Push, 2}, {Array, 3, 4}}, {0, 18}},
        {"array out of range stays", {{Lid, 0}, {Push, 3}, {Array, 3, 1}}, {3, 0, 0, 3, 30, 3, 1}},
        {"array below range stays", {{Lid, 0}, {Push, -1}, {Array, 3, 1}}, {3, 0, 0, -1, 30, 3, 1}},
        {"push copy", {{Push, 4}, {Copy}}, {0, 4, 0, 4}},
        {"lid copy stays", {{Lid, 0}, {Copy}}, {3, 0, 26}},
        {"loadN storeN", {{Lid, 0}, {LoadN, 3}, {StoreN, 3}}, {3, 0, 21, 3}},
        {"loadN storeN of two sizes stays",
         {{Lid, 0}, {LoadN, 3}, {StoreN, 2}},
         {3, 0, 2, 3, 20, 2}},
        {"loadN 1", {{Lid, 0}, {LoadN, 1}}, {3, 0, 1}},
        {"storeN 1", {{Lid, 0}, {Push, 3}, {StoreN, 1}}, {3, 0, 0, 3, 19}},
        {"loadN 1 storeN 1", {{Lid, 0}, {Lid, 0}, {LoadN, 1}, {StoreN, 1}}, {3, 0, 3, 0, 21, 1}},
        {"label barrier", {{Push, 1}, jumpTarget({Mult})}, {0, 1, 5}},
        {"halt barrier", {{Push, 0}, {Halt}, {Plus}}, {0, 0, 33, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::Ref<Program> fresh(new Program(variables));
        emitAll(*fresh, c.emitted);
        EXPECT_EQ(fresh->getCode(), c.code);
        // Every rewrite keeps exactly one position per code word.
        EXPECT_EQ(fresh->getCode().size(), fresh->getPositions().size());
    }
}

TEST_F(ByteCode, ReplacementsCarryThePositionOfTheFirstReplaced) {
    OptimiserSetting on(true);
    // Both replacement instructions carry the start of push 2 (10), the first instruction they
    // replace, not the array's.
    emitAll(*program, {{Lid, 0}, {Push, 2}, {Array, 3, 4}});
    // push 8 and plus replace push 2 (k = 1) and the array (k = 2).
    EXPECT_EQ(program->getCode(), (Words{3, 0, 0, 8, 4}));
    std::vector<uint32_t> starts;
    for (const KESTO::position_t& position : program->getPositions()) {
        starts.push_back(position.start);
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 0, 10, 10, 10}));
}

TEST_F(ByteCode, OptimiserSwitch) {
    {
        OptimiserSetting off(false);
        emitAll(*program, {{Push, 2}, {Push, 3}, {Plus}});
        EXPECT_EQ(program->size(), 5);
    }
    // Outside an OptimiserSetting the switch comes from the environment: the variable being set
    // disables the optimiser even when its value is empty. The value read is kept until
    // resetOptimiserSwitch.
    setenv("TEMPRA_DISABLE_OPTIMISER", "", 1);
    resetOptimiserSwitch();
    EXPECT_FALSE(optimiserEnabled());
    unsetenv("TEMPRA_DISABLE_OPTIMISER");
    EXPECT_FALSE(optimiserEnabled());  // read once
    resetOptimiserSwitch();
    EXPECT_TRUE(optimiserEnabled());
}

TEST_F(ByteCode, Printer) {
    OptimiserSetting off(false);
    // The 12 reserved words make the printed addresses start at 12.
    program->reserve(0, 0, 12);
    emitAll(*program, {{Push, 5}, {Call}, {Array, 3, 4}, {Cexpr, 1}, {Return}});
    std::ostringstream out;
    for (int32_t address : {12, 14, 15}) program->printInstruction(out, address);
    EXPECT_EQ(out.str(),
              "12: 0 5 \t\tpush 5\n"
              "14: 34 \t\t\tcall \n"
              "15: 30 3 4 \t\tarray 3 4\n");

    // Tab stops: prefixes of 7, 8, 15, 16, 23 and 24 characters.
    program->truncate(0);
    emitAll(*program, {{Halt}});
    // Keeps halt at address 0 and prints a single instruction at 1, so every line starts with "1:
    // ".
    const auto line = [&](Instruction instruction) {
        program->truncate(1);
        emitAll(*program, {instruction});
        std::ostringstream text;
        program->printInstruction(text, 1);
        return text.str();
    };
    // A prefix shorter than 8 characters gets three tabs, one shorter than 16 gets two, and a
    // longer one gets one: "1: 0 1 " is 7 characters, while "1: 31 123456789 " is 16.
    EXPECT_EQ(line({Push, 1}), "1: 0 1 \t\t\tpush 1\n");
    EXPECT_EQ(line({Push, 12}), "1: 0 12 \t\tpush 12\n");
    EXPECT_EQ(line({Jmp, 12345678}), "1: 31 12345678 \t\tjmp 12345678\n");
    EXPECT_EQ(line({Jmp, 123456789}), "1: 31 123456789 \tjmp 123456789\n");
    EXPECT_EQ(line({Array, 123456, 123456789}),
              "1: 30 123456 123456789 \tarray 123456 123456789\n");
    EXPECT_EQ(line({Array, 1234567, 123456789}),
              "1: 30 1234567 123456789 \tarray 1234567 123456789\n");

    program->truncate(0);
    emitAll(*program, {{Lid, 0}, {Jmpz, 0}, {Halt}});
    std::ostringstream whole;
    whole << *program;
    EXPECT_EQ(whole.str(), "0: 3 0 \t\t\tlid 0\n2: 32 0 \t\tjmpz 0\n4: 33 \t\t\thalt\n");

    // With opcode 37 at address 4 the printer throws before it writes anything, so the stream
    // stays empty.
    program->patch(4, 37);
    std::ostringstream none;
    EXPECT_EQ(bugOf([&] { program->printInstruction(none, 4); }), "Unsupported operation");
    EXPECT_EQ(none.str(), "");
}

#ifndef NDEBUG
using ByteCodeDeathTest = ByteCode;

// Each case emits its code on a program of three words: push 1, halt.
TEST_F(ByteCodeDeathTest, AddressesOutsideTheCodeAreAsserted) {
    OptimiserSetting off(false);
    // The constant's variable index serves as a call entry that lies beyond the three-word
    // program.
    const int32_t farEntry = variables->addConstantVariable(100)->index;
    const char* const inCode = "inCode";
    struct Case {
        const char* name;
        std::function<void(Program&)> misuse;
        const char* message;
    };
    // Each message is a fragment of the failed assertion's text, and EXPECT_DEATH matches it
    // against what the dying process prints.
    const Case cases[] = {
        {"jmp past the end",
         [](Program& p) {
             const int32_t jump = p.size();
             emitAll(p, {{Jmp, jump + 3}, {Halt}});
             p.run(nullptr, jump);
         },
         inCode},
        {"jmpz to a negative address",
         [](Program& p) {
             // Emission alone dies here: a negative jump target is asserted when the instruction
             // is emitted, before any run.
             emitAll(p, {{Jmpz, -1}});
         },
         "first >= 0"},
        {"call of an entry past the end",
         [&](Program& p) {
             const int32_t call = p.size();
             emitAll(p, {{Push, farEntry}, {Call}, {Halt}});
             p.run(nullptr, call);
         },
         inCode},
        {"run from the end", [](Program& p) { p.run(nullptr, p.size()); }, inCode},
        {"patch at the end", [](Program& p) { p.patch(p.size(), 0); }, inCode},
        {"print before the start", [](Program& p) { p.printInstruction(std::cout, -1); }, inCode},
        {"truncate past the end", [](Program& p) { p.truncate(p.size() + 1); }, "<= size"},
    };
    for (const Case& c : cases) {
        program->truncate(0);
        emitAll(*program, {{Push, 1}, {Halt}});
        // EXPECT_DEATH runs the misuse in a child process, so the program is rebuilt each round
        // only to give every case the same three words.
        EXPECT_DEATH(c.misuse(*program), c.message) << c.name;
    }
}
#endif

}  // namespace
