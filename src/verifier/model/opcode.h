// The instruction set of the byte code: 37 opcodes, numbered 0 to 36 in the
// order below, which is the order of the code words and must not change.
//
// Operand words follow the opcode in the code: one for push, loadN, lid,
// storeN, assignN, compareN, cexpr, jmp and jmpz, two for array (size,
// stride), none for the others. Values are 32-bit; addresses are absolute
// code positions, variables are VariableTable indices. Program::run
// (program.h) gives each opcode its meaning.
#pragma once

#include <cstdint>

enum class Opcode : int32_t {
    Push,
    Load,
    LoadN,
    Lid,
    Plus,
    Mult,
    Div,
    Mod,
    Band,
    Bor,
    Bxor,
    Blsh,
    Brsh,
    And,
    Lt,
    Le,
    Eq,
    Min,
    Max,
    Store,
    StoreN,
    AssignN,
    Increment,
    CompareN,
    Uminus,
    Not,
    Copy,
    Pop,
    Swap,
    Cexpr,
    Array,
    Jmp,
    Jmpz,
    Halt,
    Call,
    Return,
    Nop,
};

inline constexpr uint32_t opcodeCount = 37;

constexpr int32_t word(Opcode opcode) {
    return static_cast<int32_t>(opcode);
}
