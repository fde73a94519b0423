// Program: the byte code of one compiled system, for a small stack machine
// whose top of stack is kept in an accumulator (opcodes in opcode.h), with its
// peephole optimiser (optimiser.cpp) and interpreter. Code is a flat sequence
// of 32-bit words with one source position per word (an instruction's
// operand words carry its opcode's position).
#pragma once

#include <cassert>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "modellang/position.h"
#include "verifier/model/opcode.h"
#include "verifier/model/variable_table.h"
#include "verifier/model/zero_load_shortcuts.h"

class PublicState;

class Program : public base::Object {
public:
    explicit Program(base::Ref<VariableTable> variables);

    // The operand words that follow the opcode word.
    static uint32_t getOperandCount(int32_t opcode);

    // Appends the instruction with as many of the operands as it takes, and
    // offers it to the peephole optimiser, which rewrites the last
    // instructions of the window: those emitted since the last label,
    // reservation or halt, so no rewrite spans a jump target. Rewritten
    // instructions carry the position of the first instruction they replace.
    void emit(int32_t start, int32_t end, Opcode opcode, int32_t first = 0, int32_t second = 0);
    // Marks a jump target: closes the window; answers the address of the next
    // instruction.
    int32_t label();
    // Words to patch later: closes the window and appends n nops with the
    // position; answers the address of the first.
    int32_t reserve(int32_t start, int32_t end, int32_t n);
    void patch(int32_t address, int32_t word) { at(address) = word; }
    int32_t& at(int32_t address) {
        assert(inCode(address));
        shortcuts.invalidate();
        return code[address];
    }
    // Drops the code, positions and window entries from the address on (the
    // code of a compile-time evaluation, say).
    void truncate(int32_t address);

    // Executes from the entry address start to the first halt and answers the
    // index in the stack array where halt left the result; stack words 1 up to
    // that index are the values left on the evaluation stack, bottom first.
    // The state may be null for code that only reads constant, clock and
    // static variables and tests no clock constraint. Runs of one program
    // never nest: the stack array is shared, so read a result before the next
    // run. Run-time errors throw CannotEvaluateExpression with the failing
    // instruction's position ("Assignment is out of range", "Index out of
    // range", "Division by zero", "Left shift count is negative", "Right
    // shift count is negative", "Clock bound is out of range" for a clock
    // constraint whose bound lies outside the zone library's range, and
    // "Stack overflow" when a run needs more stack than the array has, as
    // deep recursion of user functions does);
    // nothing done before the failure is undone. The clock-constraint test
    // cexpr only tests the zone, and answers 1 on a view without a symbolic
    // state. Opcodes outside 0-36 throw Bug "Unsupported operation".
    // Addresses (of patch, at, truncate, run, printing, and the targets of
    // jumps and calls as a run takes them) must lie in the code, and an
    // emitted jump target must not be negative: debug builds assert them.
    int32_t run(PublicState* state, int32_t start);

    // One line: "address: words " padded with tabs, then the mnemonic.
    void printInstruction(std::ostream& out, int32_t address) const;

    const base::Ref<VariableTable>& getVariables() const { return variables; }
    const std::vector<int32_t>& getCode() const { return code; }
    const std::vector<KESTO::position_t>& getPositions() const { return positions; }
    const int32_t* getStack() const { return stack.get(); }
    // The stack array is sized while code is emitted, never during a run: at
    // least 1024 words, twice the depth estimate (pushes, lids, calls and
    // loadN cells ever emitted) once that exceeds it.
    uint32_t getStackCapacity() const { return stackCapacity; }
    uint32_t getDepthEstimate() const { return depthEstimate; }
    const std::vector<uint32_t>& getWindow() const { return window; }
    int32_t size() const { return static_cast<int32_t>(code.size()); }
    // An address of a code word.
    bool inCode(int32_t address) const { return address >= 0 && address < size(); }

private:
    enum class Rewrite { None, Stop, Again };

    void optimise();
    Rewrite rewriteThree(uint32_t a, uint32_t b, uint32_t c);
    Rewrite rewriteTwo(uint32_t a, uint32_t b);
    Rewrite rewriteOne(uint32_t a);
    // Emits a replacement with the position of the group it replaces.
    void emitAt(KESTO::position_t position, Opcode opcode, int32_t operand = 0);

    [[noreturn]] void fail(const int32_t* instruction, const char* message) const;

    base::Ref<VariableTable> variables;
    std::vector<int32_t> code;
    std::vector<KESTO::position_t> positions;
    std::unique_ptr<int32_t[]> stack;
    uint32_t stackCapacity;
    uint32_t depthEstimate = 1;
    std::vector<uint32_t> window;
    // Derived from the code for runs on a state; any change to the code
    // invalidates them.
    ZeroLoadShortcuts shortcuts;
};

std::ostream& operator<<(std::ostream& out, const Program& program);
