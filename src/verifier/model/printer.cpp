// The text form of byte code for the compiler's debugging dumps: one line
// per instruction, "address: words " (each word followed by a blank), tabs
// that align the mnemonic at the next tab stop from column 24 (three tabs
// for a prefix of up to 7 characters, two up to 15, one up to 23, one
// beyond), then the mnemonic and its operands.
#include <cassert>
#include <ostream>
#include <sstream>
#include <string>

#include "verifier/model/program.h"

namespace {

const char* const mnemonics[opcodeCount] = {
    "push",   "load", "loadN", "lid",    "plus",   "mult",    "div",       "mod",
    "band",   "bor",  "bxor",  "blsh",   "brsh",   "and",     "lt",        "le",
    "eq",     "min",  "max",   "store",  "storeN", "assignN", "increment", "compareN",
    "uminus", "not",  "copy",  "pop",    "swap",   "cexpr",   "array",     "jmp",
    "jmpz",   "halt", "call",  "return", "nop",
};

}  // namespace

void Program::printInstruction(std::ostream& out, int32_t address) const {
    assert(inCode(address));
    const int32_t opcode = code[address];
    const uint32_t operands = getOperandCount(opcode);

    std::ostringstream prefix;
    prefix << address << ": ";
    for (uint32_t k = 0; k <= operands; ++k) prefix << code[address + k] << ' ';
    const std::string text = prefix.str();
    const size_t tabs = text.size() <= 23 ? (23 - text.size()) / 8 + 1 : 1;

    out << text << std::string(tabs, '\t') << mnemonics[opcode];
    if (operands >= 1) out << ' ' << code[address + 1];
    if (operands == 2) out << ' ' << code[address + 2];
    if (static_cast<Opcode>(opcode) == Opcode::Call) out << ' ';
    out << '\n';
}

std::ostream& operator<<(std::ostream& out, const Program& program) {
    for (int32_t address = 0; address < program.size();
         address +=
         1 + static_cast<int32_t>(Program::getOperandCount(program.getCode()[address]))) {
        program.printInstruction(out, address);
    }
    return out;
}
