// Test helpers for byte code: programs written as lists of instructions,
// and a guard that sets the optimiser switch for one test.
//
//   Instruction   an opcode with its operands; jumpTarget marks the first
//                 instruction after a label
//   emitAll       emits the k-th instruction with the position {10k, 10k+5}
//                 (k counts the instructions of the list), so an error's
//                 position tells which instruction failed
//   OptimiserSetting   the switch for the guard's life; afterwards it is
//                 read from the environment again
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/model/opcode.h"
#include "verifier/model/program.h"

namespace fixture {

struct Instruction {
    Opcode opcode;
    int32_t first = 0;
    int32_t second = 0;
    bool jumpTarget = false;
};
using Code = std::vector<Instruction>;

constexpr Instruction jumpTarget(Instruction instruction) {
    instruction.jumpTarget = true;
    return instruction;
}

constexpr int32_t positionOf(int32_t k) {
    return 10 * k;
}

void emitAll(Program& program, const Code& code);

class OptimiserSetting {
public:
    explicit OptimiserSetting(bool enabled);
    ~OptimiserSetting();
    OptimiserSetting(const OptimiserSetting&) = delete;
    OptimiserSetting& operator=(const OptimiserSetting&) = delete;
};

}  // namespace fixture
