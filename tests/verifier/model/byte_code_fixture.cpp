/*
 * Implements the byte-code helpers: emitAll writes an instruction list into a Program, and
 * OptimiserSetting holds the optimiser switch for its lifetime.
 */
#include "byte_code_fixture.h"

#include "verifier/model/optimiser_switch.h"

namespace fixture {

void emitAll(Program& program, const Code& code) {
    for (size_t k = 0; k < code.size(); ++k) {
        const Instruction& instruction = code[k];
        // The label is placed just before its instruction, so jumps to it land there.
        if (instruction.jumpTarget) program.label();
        const int32_t start = positionOf(static_cast<int32_t>(k));
        program.emit(start, start + 5, instruction.opcode, instruction.first, instruction.second);
    }
}

OptimiserSetting::OptimiserSetting(bool enabled) {
    setOptimiserEnabled(enabled);
}

OptimiserSetting::~OptimiserSetting() {
    resetOptimiserSwitch();
}

}  // namespace fixture
