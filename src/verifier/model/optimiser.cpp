// The peephole optimiser of Program: after each emitted instruction it
// rewrites the last one to three instructions of the window, trying the
// three-, then two-, then one-instruction rules, and applies the first that
// matches. A rewrite that leaves instructions open to further rewrites tries
// again; one that emits a replacement lets that emit try again. No rule
// undoes another, so the repetition ends. Removed words leave no trace and
// the words that stay keep their positions; replacements carry the position
// of the first instruction of the matched group.
//
// Division, remainder and the shifts are never folded (their run-time errors
// stay), nor is an array subscript out of range.
#include <initializer_list>
#include <utility>

#include "base/environment_switch.h"
#include "verifier/model/operators.h"
#include "verifier/model/optimiser_switch.h"
#include "verifier/model/program.h"

namespace {

constinit base::EnvironmentSwitch disabled("TEMPRA_DISABLE_OPTIMISER");

bool isOneOf(Opcode opcode, std::initializer_list<Opcode> opcodes) {
    for (const Opcode candidate : opcodes) {
        if (opcode == candidate) return true;
    }
    return false;
}

}  // namespace

bool optimiserEnabled() {
    return !disabled.isOn();
}

void setOptimiserEnabled(bool enabled) {
    disabled.set(!enabled);
}

void resetOptimiserSwitch() {
    disabled.reset();
}

void Program::optimise() {
    Rewrite rewrite = Rewrite::Again;
    while (rewrite == Rewrite::Again) {
        const size_t n = window.size();
        rewrite = Rewrite::None;
        if (n >= 3) rewrite = rewriteThree(window[n - 3], window[n - 2], window[n - 1]);
        if (rewrite == Rewrite::None && n >= 2) rewrite = rewriteTwo(window[n - 2], window[n - 1]);
        if (rewrite == Rewrite::None && n >= 1) rewrite = rewriteOne(window[n - 1]);
    }
}

void Program::emitAt(KESTO::position_t position, Opcode opcode, int32_t operand) {
    emit(static_cast<int32_t>(position.start), static_cast<int32_t>(position.end), opcode, operand);
}

Program::Rewrite Program::rewriteThree(uint32_t a, uint32_t b, uint32_t c) {
    const auto first = static_cast<Opcode>(code[a]);
    const auto second = static_cast<Opcode>(code[b]);
    const auto third = static_cast<Opcode>(code[c]);
    if (first == Opcode::Push && second == Opcode::Push &&
        isOneOf(third,
                {Opcode::Plus, Opcode::Mult, Opcode::Band, Opcode::Bor, Opcode::Bxor, Opcode::And,
                 Opcode::Lt, Opcode::Le, Opcode::Eq, Opcode::Min, Opcode::Max})) {
        code[a + 1] = binaryValue(third, code[a + 1], code[b + 1]);
        truncate(static_cast<int32_t>(b));
        return Rewrite::Again;
    }
    if (isOneOf(first, {Opcode::Push, Opcode::Lid}) &&
        isOneOf(second, {Opcode::Push, Opcode::Lid}) && third == Opcode::Swap) {
        truncate(static_cast<int32_t>(c));
        std::swap(code[a], code[b]);
        std::swap(code[a + 1], code[b + 1]);
        return Rewrite::Again;
    }
    if (isOneOf(first, {Opcode::And, Opcode::Lt, Opcode::Le, Opcode::Eq, Opcode::Not}) &&
        second == Opcode::Not && third == Opcode::Not) {
        truncate(static_cast<int32_t>(b));
        return Rewrite::Stop;
    }
    return Rewrite::None;
}

Program::Rewrite Program::rewriteTwo(uint32_t a, uint32_t b) {
    const auto first = static_cast<Opcode>(code[a]);
    const auto second = static_cast<Opcode>(code[b]);
    const KESTO::position_t position = positions[a];
    if (first == Opcode::Push) {
        const int32_t k = code[a + 1];
        switch (second) {
            case Opcode::Load:
                code[a] = word(Opcode::Lid);
                truncate(static_cast<int32_t>(b));
                return Rewrite::Again;
            case Opcode::Uminus:
            case Opcode::Not:
                code[a + 1] = unaryValue(second, k);
                truncate(static_cast<int32_t>(b));
                return Rewrite::Again;
            case Opcode::Plus:
            case Opcode::Mult:
                if (k != (second == Opcode::Plus ? 0 : 1)) return Rewrite::None;
                truncate(static_cast<int32_t>(a));
                return Rewrite::Stop;
            case Opcode::Array: {
                const int32_t size = code[b + 1];
                const int32_t stride = code[b + 2];
                if (k < 0 || k >= size) return Rewrite::None;
                truncate(static_cast<int32_t>(a));
                emitAt(position, Opcode::Push, wrappingMultiply(k, stride));
                emitAt(position, Opcode::Plus);
                return Rewrite::Stop;
            }
            case Opcode::Copy:
                truncate(static_cast<int32_t>(b));
                emitAt(position, Opcode::Push, k);
                return Rewrite::Stop;
            default:
                return Rewrite::None;
        }
    }
    if (first == Opcode::Load && second == Opcode::Store) {
        truncate(static_cast<int32_t>(a));
        emitAt(position, Opcode::AssignN, 1);
        return Rewrite::Stop;
    }
    if (first == Opcode::LoadN && second == Opcode::StoreN && code[a + 1] == code[b + 1]) {
        code[a] = word(Opcode::AssignN);
        truncate(static_cast<int32_t>(b));
        return Rewrite::Stop;
    }
    return Rewrite::None;
}

Program::Rewrite Program::rewriteOne(uint32_t a) {
    const auto first = static_cast<Opcode>(code[a]);
    if (first == Opcode::Lid) {
        Variable* variable = variables->at(code[a + 1]);
        if (!variable->isConstant()) return Rewrite::None;
        const int32_t value = variable->evaluate(nullptr);
        const KESTO::position_t position = positions[a];
        truncate(static_cast<int32_t>(a));
        emitAt(position, Opcode::Push, value);
        return Rewrite::Stop;
    }
    if ((first == Opcode::LoadN || first == Opcode::StoreN) && code[a + 1] == 1) {
        truncate(static_cast<int32_t>(a + 1));
        code[a] = word(first == Opcode::LoadN ? Opcode::Load : Opcode::Store);
        return Rewrite::Again;
    }
    return Rewrite::None;
}
