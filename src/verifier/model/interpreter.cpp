// Program::run: the byte-code interpreter, on the path of every guard,
// invariant and update of a search. The registers live in locals, the stack
// array was allocated while emitting, and a run allocates nothing. Every
// write to the stack array is checked against its capacity first (one
// compare, for deep recursion of user functions); pops and sp, fp and pc
// are not checked, since emitted code keeps them balanced. Debug builds
// assert that the entry and every jump, call and return lands in the code.
//
// Loads of constants, clocks, integers and locations read the cell as the
// variable table describes it (CellRead), with no virtual call per load;
// the state's integer array, and whether the state is itself the symbolic
// state, are asked once per run, at the first load that needs them.
//
// Some instructions are carried out together with the ones that follow
// them, in one dispatch: a load or push and the operator that consumes it,
// and the tests of logical operators and quantifiers (copy, jmpz; not,
// copy, jmpz; not, jmpz). A fused group has the effect of running its
// instructions one after the other, which is what happens whenever control
// reaches its first one; a jump to a later one runs from there. A group is
// fused only when none of its instructions can fail on the way (the stack
// has room for all of its pushes), so every error still comes from the
// instruction that raises it. On a state, a lid that reads 0 takes its
// shortcut (zero_load_shortcuts.h) when it has one: the tests that 0
// decides are skipped, found once per lid rather than run again.
#include <cassert>
#include <optional>
#include <utility>

#include "verifier/model/clock_expression.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/operators.h"
#include "verifier/model/program.h"
#include "verifier/model/public_state.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/wrapping.h"

namespace {

constexpr const char* outOfRange = "Assignment is out of range";
constexpr const char* stackOverflow = "Stack overflow";

}  // namespace

void Program::fail(const int32_t* instruction, const char* message) const {
    const KESTO::position_t& position = positions[static_cast<size_t>(instruction - code.data())];
    throw CannotEvaluateExpression(message, static_cast<int32_t>(position.start),
                                   static_cast<int32_t>(position.end));
}

int32_t Program::run(PublicState* state, int32_t start) {
    const int32_t* const words = code.data();
    const base::Ref<Variable>* const vars = variables->cells();
    const CellRead* const reads = variables->reads();
    int32_t* const values = stack.get();
    const uint32_t capacity = stackCapacity;

    int32_t accumulator = 0;
    uint32_t sp = 0;
    uint32_t fp = 0;
    // The word at an address of the code, where control goes next.
    const auto target = [&] [[gnu::always_inline]] (int32_t address) {
        assert(inCode(address));
        return words + address;
    };
    const int32_t* pc = target(start);
    const int32_t* instruction = pc;
    // Fusing looks at the instructions that follow, never past the code.
    const int32_t* const end = words + code.size();
    const auto next = [&] [[gnu::always_inline]] (const int32_t* at, Opcode opcode) {
        return at < end && *at == word(opcode);
    };
    const auto nextOperator = [&] [[gnu::always_inline]] (const int32_t* at) {
        return at < end && isPlainBinary(*at);
    };
    // copy, jmpz a at pc with the value in the accumulator and room for the
    // copy: the test that keeps its value.
    const auto copyJumpFused = [&] [[gnu::always_inline]] {
        if (!(next(pc, Opcode::Copy) && next(pc + 1, Opcode::Jmpz) && sp < capacity)) {
            return false;
        }
        pc = accumulator == 0 ? target(pc[2]) : pc + 3;
        return true;
    };

    int32_t* integers = nullptr;
    bool directKnown = false;
    const SymbolicState* direct = nullptr;
    // vars[index]->evaluate(state), as the cell's read says.
    const auto load = [&] [[gnu::always_inline]] (int32_t index) -> int32_t {
        const CellRead& read = reads[index];
        switch (read.kind) {
            case CellRead::Kind::Fixed:
                return read.operand;
            case CellRead::Kind::Integer:
                if (integers == nullptr) integers = state->getIntegers();
                return integers[read.operand];
            case CellRead::Kind::Location: {
                if (!directKnown) {
                    directKnown = true;
                    const SymbolicState* symbolic = state->getSymbolicState();
                    if (symbolic == state) direct = symbolic;
                }
                const Location* at = direct != nullptr ? direct->location(read.operand)
                                                       : state->getLocation(read.operand);
                return at == read.location ? 1 : 0;
            }
            default:
                return vars[index]->evaluate(state);
        }
    };

    // The helpers are forced inline: a helper left out of line would keep
    // the registers it captures (sp, the instruction) in memory.
    // Every write to stack[sp] asks for room first.
    const auto room = [&] [[gnu::always_inline]] {
        if (sp >= capacity) fail(instruction, stackOverflow);
    };
    // Stores the accumulator at stack[sp] without moving sp.
    const auto spill = [&] [[gnu::always_inline]] {
        room();
        values[sp] = accumulator;
    };
    const auto push = [&] [[gnu::always_inline]] (int32_t value) {
        spill();
        ++sp;
        accumulator = value;
    };
    const auto pop = [&] [[gnu::always_inline]] { accumulator = values[--sp]; };
    const auto binary = [&] [[gnu::always_inline]] (Opcode opcode) {
        accumulator = binaryValue(opcode, values[--sp], accumulator);
    };
    const auto check = [&] [[gnu::always_inline]] (bool assigned) {
        if (!assigned) fail(instruction, outOfRange);
    };

    for (;;) {
        instruction = pc;
        const auto opcode = static_cast<Opcode>(*pc++);
        switch (opcode) {
            case Opcode::Push: {
                const int32_t value = *pc++;
                // push k, then an operator: the operator takes k at once.
                if (nextOperator(pc) && sp < capacity) {
                    accumulator = binaryValue(static_cast<Opcode>(*pc++), accumulator, value);
                    break;
                }
                push(value);
                break;
            }
            case Opcode::Load:
                accumulator = load(accumulator);
                break;
            case Opcode::LoadN: {
                const int32_t n = *pc++;
                const int32_t first = accumulator;
                if (n > 0 && static_cast<uint64_t>(sp) + static_cast<uint32_t>(n) > capacity) {
                    fail(instruction, stackOverflow);
                }
                for (int32_t i = 0; i < n; ++i) values[sp++] = load(first + i);
                pop();
                break;
            }
            case Opcode::Lid: {
                int32_t value = load(*pc++);
                if (value == 0 && state != nullptr) {
                    const ZeroLoadShortcuts::Shortcut* shortcut =
                        shortcuts.find(code, *variables, static_cast<int32_t>(instruction - words));
                    if (shortcut != nullptr && sp + shortcut->room <= capacity) {
                        const int32_t* known = shortcuts.values() + shortcut->first;
                        if (shortcut->depth > 0) {
                            values[sp] = accumulator;
                            for (uint32_t k = 1; k < shortcut->depth; ++k) {
                                values[sp + k] = known[k - 1];
                            }
                            sp += shortcut->depth;
                            accumulator = known[shortcut->depth - 1];
                        }
                        pc = target(shortcut->target);
                        break;
                    }
                }
                if (sp < capacity) {
                    // lid v, then an operator.
                    if (nextOperator(pc)) {
                        accumulator = binaryValue(static_cast<Opcode>(*pc++), accumulator, value);
                        break;
                    }
                    // lid v, push k, then an operator.
                    if (next(pc, Opcode::Push) && nextOperator(pc + 2) && sp + 1 < capacity) {
                        value = binaryValue(static_cast<Opcode>(pc[2]), value, pc[1]);
                        pc += 3;
                    }
                }
                push(value);
                copyJumpFused();
                break;
            }
            // One case per operator, so that its operation is inlined rather
            // than dispatched a second time.
            case Opcode::Plus:
                binary(Opcode::Plus);
                break;
            case Opcode::Mult:
                binary(Opcode::Mult);
                break;
            case Opcode::Band:
                binary(Opcode::Band);
                break;
            case Opcode::Bor:
                binary(Opcode::Bor);
                break;
            case Opcode::Bxor:
                binary(Opcode::Bxor);
                break;
            case Opcode::And:
                binary(Opcode::And);
                break;
            case Opcode::Lt:
                binary(Opcode::Lt);
                break;
            case Opcode::Le:
                binary(Opcode::Le);
                break;
            case Opcode::Eq:
                binary(Opcode::Eq);
                break;
            case Opcode::Min:
                binary(Opcode::Min);
                break;
            case Opcode::Max:
                binary(Opcode::Max);
                break;
            case Opcode::Div:
                if (accumulator == 0) fail(instruction, "Division by zero");
                accumulator = wrappingDivide(values[--sp], accumulator);
                break;
            case Opcode::Mod:
                if (accumulator == 0) fail(instruction, "Division by zero");
                accumulator = wrappingRemainder(values[--sp], accumulator);
                break;
            case Opcode::Blsh:
                if (accumulator < 0) fail(instruction, "Left shift count is negative");
                accumulator = shiftLeft(values[--sp], accumulator);
                break;
            case Opcode::Brsh:
                if (accumulator < 0) fail(instruction, "Right shift count is negative");
                accumulator = shiftRight(values[--sp], accumulator);
                break;
            case Opcode::Store: {
                const int32_t value = accumulator;
                pop();
                check(vars[accumulator]->setValue(state, value));
                break;
            }
            case Opcode::StoreN: {
                const int32_t n = *pc++;
                spill();
                sp -= static_cast<uint32_t>(n);
                accumulator = values[sp];
                for (int32_t i = 0; i < n; ++i) {
                    check(vars[accumulator + i]->setValue(state, values[sp + 1 + i]));
                }
                break;
            }
            case Opcode::AssignN: {
                const int32_t n = *pc++;
                const int32_t source = accumulator;
                pop();
                for (int32_t i = 0; i < n; ++i) {
                    check(vars[accumulator + i]->setValue(state, load(source + i)));
                }
                break;
            }
            case Opcode::Increment: {
                const int32_t delta = accumulator;
                pop();
                check(vars[accumulator]->increment(state, delta));
                break;
            }
            case Opcode::CompareN: {
                const int32_t n = *pc++;
                const int32_t b = accumulator;
                pop();
                const int32_t a = accumulator;
                accumulator = 1;
                for (int32_t i = 0; i < n; ++i) {
                    if (load(b + i) != load(a + i)) {
                        accumulator = 0;
                        break;
                    }
                }
                break;
            }
            case Opcode::Uminus:
                accumulator = unaryValue(Opcode::Uminus, accumulator);
                break;
            case Opcode::Not:
                accumulator = unaryValue(Opcode::Not, accumulator);
                // not, not: the truth value.
                if (next(pc, Opcode::Not)) {
                    accumulator = unaryValue(Opcode::Not, accumulator);
                    ++pc;
                }
                if (copyJumpFused()) break;
                // not, jmpz a.
                if (next(pc, Opcode::Jmpz)) {
                    pc = accumulator == 0 ? target(pc[1]) : pc + 2;
                    pop();
                }
                break;
            case Opcode::Copy:
                spill();
                // copy, jmpz a: the copy is popped again at once.
                if (next(pc, Opcode::Jmpz)) {
                    pc = accumulator == 0 ? target(pc[1]) : pc + 2;
                    break;
                }
                ++sp;
                break;
            case Opcode::Pop:
                pop();
                break;
            case Opcode::Swap:
                std::swap(accumulator, values[sp - 1]);
                break;
            case Opcode::Cexpr: {
                const bool strict = *pc++ != 0;
                const int32_t bound = accumulator;
                sp -= 2;
                const auto i = static_cast<uint32_t>(values[sp]);
                const auto j = static_cast<uint32_t>(values[sp + 1]);
                const std::optional<dbm::raw_bound_t> raw = clockRawBound(bound, strict);
                if (!raw) fail(instruction, clockBoundOutOfRange);
                const SymbolicState* symbolic = state->getSymbolicState();
                accumulator = symbolic == nullptr || symbolic->zone.satisfies(i, j, *raw) ? 1 : 0;
                break;
            }
            case Opcode::Array: {
                const int32_t size = pc[0];
                const int32_t stride = pc[1];
                const int32_t k = accumulator;
                if (k < 0 || k >= size) fail(instruction, "Index out of range");
                pop();
                accumulator = wrappingAdd(accumulator, wrappingMultiply(k, stride));
                pc += 2;
                break;
            }
            case Opcode::Jmp:
                pc = target(*pc);
                break;
            case Opcode::Jmpz:
                pc = accumulator == 0 ? target(*pc) : pc + 1;
                pop();
                break;
            case Opcode::Halt:
                spill();
                return static_cast<int32_t>(sp);
            case Opcode::Call: {
                room();
                values[sp++] = static_cast<int32_t>(pc - words);
                const int32_t entry = load(accumulator);
                accumulator = static_cast<int32_t>(fp);
                fp = sp;
                pc = target(entry);
                break;
            }
            case Opcode::Return: {
                spill();
                const int32_t saved = values[fp];
                pc = target(values[fp - 1]);
                sp = fp - 2;
                accumulator = values[sp];
                fp = static_cast<uint32_t>(saved);
                break;
            }
            case Opcode::Nop:
                break;
            default:
                throw Bug("Unsupported operation");
        }
    }
}
