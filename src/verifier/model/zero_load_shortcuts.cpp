/*
 * Finds, for a lid that reads 0, where the byte code goes next, and drops every shortcut found so
 * far when the code or table changes. walk runs a small model of the interpreter's registers
 * (Machine) from the lid. In that model the tested cell reads 0 and only known values may be used.
 * It keeps the last point, reached after at least minimumSkipped instructions, where the registers
 * can be rebuilt from known words plus the accumulator found at the lid. The shortcut's known
 * words are appended to knownValues. Its index into shortcuts is what find caches in entries,
 * until reset clears both.
 */
#include "verifier/model/zero_load_shortcuts.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "verifier/model/opcode.h"
#include "verifier/model/operators.h"

namespace {

// Bounds on a walk, which runs once per lid: loops of known values stop it.
constexpr int32_t maxSteps = 512;
// push refuses to grow the stack past this many words, which ends the walk at that instruction.
constexpr size_t maxDepth = 64;
// Counted in instructions carried out: a point is recorded only once four instructions lie behind
// it.
constexpr int32_t minimumSkipped = 4;

// A value the walk knows, or, as nullopt, the accumulator found at the lid.
using Slot = std::optional<int32_t>;

// The interpreter's registers during the walk. stack holds the words below the accumulator, push
// moves the accumulator onto stack and pop moves the top word back.
struct Machine {
    std::vector<Slot> stack;
    Slot accumulator;
    // The largest stack size the walk reached, handed to the shortcut so the run can check it has
    // that much space.
    uint32_t room = 0;

    // The shortcut restores only the accumulator found at the lid, waiting
    // below known words or back in the accumulator.
    bool restorable() const {
        // With nothing pushed, the accumulator must still be the lid's unknown. Otherwise the
        // bottom word is that unknown, and every other word and the accumulator are known. E.g.
        // after the lid and push 3, stack is {unknown, 0} and the accumulator is 3: restorable.
        if (stack.empty()) return !accumulator.has_value();
        return !stack.front().has_value() && accumulator.has_value() &&
               std::all_of(stack.begin() + 1, stack.end(),
                           [](const Slot& s) { return s.has_value(); });
    }
    bool push(Slot value) {
        if (stack.size() >= maxDepth) return false;
        // The old accumulator goes below, so after the first push the lid's unknown accumulator
        // sits at the bottom.
        stack.push_back(accumulator);
        room = std::max(room, static_cast<uint32_t>(stack.size()));
        accumulator = value;
        return true;
    }
    // Drops the top word into the accumulator.
    bool pop() {
        // Popping an empty stack ends the walk rather than inventing a word.
        if (stack.empty()) return false;
        accumulator = stack.back();
        stack.pop_back();
        return true;
    }
};

}  // namespace

// Every address becomes unknown and all shortcuts and their values go, so indices handed out
// earlier no longer hold. The revision is kept to detect the next table change, and the cell count
// bounds the lids the walk accepts.
void ZeroLoadShortcuts::reset(size_t codeSize, const VariableTable& table) {
    stale = false;
    revision = table.getRevision();
    cellCount = table.size();
    entries.assign(codeSize, unknown);
    shortcuts.clear();
    knownValues.clear();
}

int32_t ZeroLoadShortcuts::walk(const std::vector<int32_t>& code, const CellRead* reads,
                                int32_t address) {
    const auto size = static_cast<int32_t>(code.size());
    // The lid's operand is the tested cell; a cell outside the table, or one not read as an
    // integer or a location, gets none.
    const int32_t tested = code[static_cast<size_t>(address) + 1];
    if (tested < 0 || static_cast<uint32_t>(tested) >= cellCount) return none;
    const CellRead::Kind kind = reads[tested].kind;
    if (kind != CellRead::Kind::Integer && kind != CellRead::Kind::Location) return none;
    // The value of a lid the walk knows.
    const auto known = [&](int32_t index) -> std::optional<int32_t> {
        // Another lid of the tested cell reads the same 0, and a fixed cell reads its operand; any
        // other cell is unknown and stops the walk.
        if (index == tested) return 0;
        if (index < 0 || static_cast<uint32_t>(index) >= cellCount) return std::nullopt;
        if (reads[index].kind == CellRead::Kind::Fixed) return reads[index].operand;
        return std::nullopt;
    };

    Machine machine;
    // The last restorable point seen and the machine there; each later one replaces it, so the
    // longest skip is kept.
    std::optional<std::pair<int32_t, Machine>> best;
    int32_t pc = address;
    for (int32_t step = 0; step < maxSteps; ++step) {
        if (pc < 0 || pc >= size) break;
        // The interpreter runs up to three instructions in one step anyway (a
        // lid, push and operator, or a lid, copy and jmpz): a shortcut pays
        // when it skips more.
        if (step >= minimumSkipped && machine.restorable()) best.emplace(pc, machine);
        const auto opcode = static_cast<Opcode>(code[static_cast<size_t>(pc)]);
        // An instruction at the last address has no operand; first is then 0 and every instruction
        // that needs it fails.
        const bool operand = pc + 1 < size;
        const int32_t first = operand ? code[static_cast<size_t>(pc) + 1] : 0;
        bool carried = true;
        if (isPlainBinary(word(opcode))) {
            // Both the top word and the accumulator must be known; binaryValue of them becomes the
            // accumulator and the top word is dropped.
            carried = !machine.stack.empty() && machine.stack.back() && machine.accumulator;
            if (carried) {
                machine.accumulator =
                    binaryValue(opcode, *machine.stack.back(), *machine.accumulator);
                machine.stack.pop_back();
                ++pc;
            }
        } else {
            switch (opcode) {
                case Opcode::Push:
                    carried = operand && machine.push(first);
                    pc += 2;
                    break;
                case Opcode::Lid: {
                    // A lid of an unknown cell ends the walk; a known one pushes its value like a
                    // constant.
                    const std::optional<int32_t> value = operand ? known(first) : std::nullopt;
                    carried = value && machine.push(*value);
                    pc += 2;
                    break;
                }
                case Opcode::Not:
                case Opcode::Uminus:
                    carried = machine.accumulator.has_value();
                    if (carried) machine.accumulator = unaryValue(opcode, *machine.accumulator);
                    ++pc;
                    break;
                case Opcode::Copy:
                    carried = machine.push(machine.accumulator);
                    ++pc;
                    break;
                case Opcode::Pop:
                    carried = machine.pop();
                    ++pc;
                    break;
                case Opcode::Swap:
                    carried = !machine.stack.empty();
                    if (carried) std::swap(machine.accumulator, machine.stack.back());
                    ++pc;
                    break;
                case Opcode::Jmp:
                    carried = operand;
                    // The jump is followed even to an address outside the code; the bounds check
                    // at the next step then ends the walk.
                    pc = first;
                    break;
                case Opcode::Jmpz: {
                    // jmpz tests the accumulator and then pops, so the tested value must be known
                    // and a word must lie below it. On 0 it jumps to first; otherwise it steps
                    // over the operand.
                    carried = operand && machine.accumulator.has_value();
                    const bool zero = carried && *machine.accumulator == 0;
                    carried = carried && machine.pop();
                    pc = zero ? first : pc + 2;
                    break;
                }
                case Opcode::Nop:
                    ++pc;
                    break;
                default:
                    // Every other opcode ends the walk at this instruction.
                    carried = false;
                    break;
            }
        }
        // The instruction that failed is not recorded; best still holds the last restorable point
        // before it.
        if (!carried) break;
    }
    if (!best) return none;
    const auto& [target, end] = *best;
    Shortcut shortcut;
    shortcut.target = target;
    shortcut.room = end.room;
    // depth counts every word left at target, including the bottom one that holds the lid's
    // accumulator.
    shortcut.depth = static_cast<uint32_t>(end.stack.size());
    shortcut.first = static_cast<uint32_t>(knownValues.size());
    if (shortcut.depth > 0) {
        // Depth words are stored from first: the depth - 1 known words above the bottom, then the
        // accumulator. E.g. stack {unknown, 0} with accumulator 3 gives depth 2 and stores 0, 3.
        for (size_t k = 1; k < end.stack.size(); ++k) knownValues.push_back(*end.stack[k]);
        knownValues.push_back(*end.accumulator);
    }
    shortcuts.push_back(shortcut);
    // This index is what find stores in entries for the lid's address.
    return static_cast<int32_t>(shortcuts.size()) - 1;
}
