/*
 * Appends instructions to the flat code with their positions, keeps the optimiser's window of
 * instruction addresses in step with the code, and grows the stack array from a running depth
 * estimate. label, reserve and halt close the window. truncate trims code, positions and window
 * together but leaves the estimate and the capacity as they were.
 */
#include "verifier/model/program.h"

#include <cassert>
#include <utility>

#include "verifier/model/exceptions.h"
#include "verifier/model/optimiser_switch.h"

namespace {

constexpr uint32_t minimumStack = 1024;

// The stack words an instruction may add, as the depth estimate counts them.
uint32_t estimatedDepth(Opcode opcode, int32_t first) {
    switch (opcode) {
        case Opcode::Push:
        case Opcode::Lid:
        case Opcode::Call:
            return 1;
        case Opcode::LoadN:
            // A loadN with count 3 adds three words to the estimate; a count of zero or below adds
            // none.
            return first > 0 ? static_cast<uint32_t>(first) : 0;
        default:
            return 0;
    }
}

}  // namespace

Program::Program(base::Ref<VariableTable> variables)
    : variables(std::move(variables)),
      stack(new int32_t[minimumStack]()),
      stackCapacity(minimumStack) {}

uint32_t Program::getOperandCount(int32_t opcode) {
    if (static_cast<uint32_t>(opcode) >= opcodeCount) throw Bug("Unsupported operation");
    switch (static_cast<Opcode>(opcode)) {
        case Opcode::Push:
        case Opcode::LoadN:
        case Opcode::Lid:
        case Opcode::StoreN:
        case Opcode::AssignN:
        case Opcode::CompareN:
        case Opcode::Cexpr:
        case Opcode::Jmp:
        case Opcode::Jmpz:
            return 1;
        case Opcode::Array:
            return 2;
        default:
            return 0;
    }
}

void Program::emit(int32_t start, int32_t end, Opcode opcode, int32_t first, int32_t second) {
    // Forward targets are patched or emitted later; no address is negative.
    assert((opcode != Opcode::Jmp && opcode != Opcode::Jmpz) || first >= 0);
    const uint32_t operands = getOperandCount(word(opcode));
    shortcuts.invalidate();
    const KESTO::position_t position(static_cast<uint32_t>(start), static_cast<uint32_t>(end));
    // The window gets the address of the opcode word, taken before the opcode is appended, so it
    // points at the new instruction.
    window.push_back(static_cast<uint32_t>(code.size()));
    positions.insert(positions.end(), 1 + operands, position);
    code.push_back(word(opcode));
    if (operands >= 1) code.push_back(first);
    if (operands == 2) code.push_back(second);

    // Growth drops the old array's contents. With the estimate at 1025 against a capacity of 1024,
    // the capacity becomes 2050.
    depthEstimate += estimatedDepth(opcode, first);
    if (depthEstimate > stackCapacity) {
        stackCapacity = 2 * depthEstimate;
        stack.reset(new int32_t[stackCapacity]());
    }
    if (opcode == Opcode::Halt) window.clear();
    if (optimiserEnabled()) optimise();
}

int32_t Program::label() {
    window.clear();
    return size();
}

int32_t Program::reserve(int32_t start, int32_t end, int32_t n) {
    window.clear();
    const int32_t first = size();
    for (int32_t k = 0; k < n; ++k) emit(start, end, Opcode::Nop);
    // The nops are patched later, possibly into words that are no
    // instruction (a jump target); no rewrite may read them.
    window.clear();
    return first;
}

void Program::truncate(int32_t address) {
    assert(address >= 0 && address <= size());
    shortcuts.invalidate();
    code.resize(static_cast<size_t>(address));
    positions.resize(static_cast<size_t>(address));
    while (!window.empty() && window.back() >= static_cast<uint32_t>(address)) window.pop_back();
}
