// Compiler: byte code of expressions, clock constraints and calls.
#include <optional>

#include <boost/format.hpp>

#include "verifier/compiler/compiler.h"
#include "verifier/compiler/rewriting.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/wrapping.h"

using namespace KESTO;

namespace {

// The position of the instructions that frame a clock constraint's operands:
// none.
const position_t noPosition;

// The operator of a binary node whose code is value, value, operator.
std::optional<Opcode> binaryOpcode(int32_t kind) {
    // MINUS, GE, GT and EQ are absent here because they need more than one instruction and are
    // handled in emitExpression.
    switch (kind) {
        case PLUS:
            return Opcode::Plus;
        case MULT:
            return Opcode::Mult;
        case DIV:
            return Opcode::Div;
        case MOD:
            return Opcode::Mod;
        case BIT_AND:
            return Opcode::Band;
        case BIT_OR:
            return Opcode::Bor;
        case BIT_XOR:
            return Opcode::Bxor;
        case BIT_LSHIFT:
            return Opcode::Blsh;
        case BIT_RSHIFT:
            return Opcode::Brsh;
        case MIN:
            return Opcode::Min;
        case MAX:
            return Opcode::Max;
        case LT:
            return Opcode::Lt;
        case LE:
            return Opcode::Le;
        default:
            return std::nullopt;
    }
}

// The operator of a compound assignment other than += and -=.
std::optional<Opcode> compoundOpcode(int32_t kind) {
    // `+=` and `-=` are left out because they compile to Increment instead.
    switch (kind) {
        case ASSDIV:
            return Opcode::Div;
        case ASSMOD:
            return Opcode::Mod;
        case ASSMULT:
            return Opcode::Mult;
        case ASSAND:
            return Opcode::Band;
        case ASSOR:
            return Opcode::Bor;
        case ASSXOR:
            return Opcode::Bxor;
        case ASSLSHIFT:
            return Opcode::Blsh;
        case ASSRSHIFT:
            return Opcode::Brsh;
        default:
            return std::nullopt;
    }
}

bool isClockConstraint(const expression_t& e) {
    type_t type = e.getType();
    return type.isGuard() && !type.isIntegral();
}

// Computes upper - lower + 1 with 32-bit wrapping; for example, bounds 2..5 give 4.
int32_t elementCount(int32_t lower, int32_t upper) {
    return wrappingAdd(wrappingAdd(upper, wrappingNegate(lower)), 1);
}

}  // namespace

// When the expression designates an object, LoadN replaces its address with the object's `size`
// cells.
void Compiler::emitValue(const expression_t& e) {
    if (Symbol* layout = emitExpression(e)) {
        emit(e.getPosition(), Opcode::LoadN, static_cast<int32_t>(layout->size));
    }
}

Symbol* Compiler::emitReference(const expression_t& e) {
    Symbol* layout = emitExpression(e);
    if (!layout) throw Bug("Expression does not evaluate to a reference");
    return layout;
}

// Returns the layout node when the code leaves the address of an object of that layout, and null
// when it leaves a value. Logical operators, quantifiers and clock constraints are tested before
// the binary table. Otherwise a clock LT or LE would compile as a plain integer comparison.
Symbol* Compiler::emitExpression(const expression_t& e) {
    const int32_t kind = e.getKind();
    if (kind == AND || kind == OR) {
        emitLogical(e);
        return nullptr;
    }
    if (kind == FORALL || kind == EXISTS) {
        emitQuantifier(e);
        return nullptr;
    }
    if (isClockConstraint(e)) {
        emitClockComparison(e);
        return nullptr;
    }
    const position_t& position = e.getPosition();
    if (std::optional<Opcode> op = binaryOpcode(kind)) {
        emitValue(e[0]);
        emitValue(e[1]);
        emit(position, *op);
        return nullptr;
    }
    if (std::optional<Opcode> op = compoundOpcode(kind)) return emitCompoundAssignment(e, *op);
    switch (kind) {
        // a - b is emitted as a + (-b).
        case MINUS:
            emitValue(e[0]);
            emitValue(e[1]);
            emit(position, Opcode::Uminus);
            emit(position, Opcode::Plus);
            return nullptr;
        // a >= b becomes !(a < b), and a > b becomes !(a <= b).
        case GE:
        case GT:
            emitValue(e[0]);
            emitValue(e[1]);
            emit(position, kind == GE ? Opcode::Lt : Opcode::Le);
            emit(position, Opcode::Not);
            return nullptr;
        case EQ:
        case NEQ: {
            type_t type = e[0].getType();
            // Integral and scalar operands are compared as single values. Any other operands are
            // compared cell by cell over the left object's `size`, using the addresses of both
            // objects.
            if (type.isIntegral() || type.is(SCALAR)) {
                emitValue(e[0]);
                emitValue(e[1]);
                emit(position, Opcode::Eq);
            } else {
                Symbol* left = emitReference(e[0]);
                emitReference(e[1]);
                emit(position, Opcode::CompareN, static_cast<int32_t>(left->size));
            }
            if (kind == NEQ) emit(position, Opcode::Not);
            return nullptr;
        }
        case NOT:
            emitValue(e[0]);
            emit(position, Opcode::Not);
            return nullptr;
        case ASSIGN:
            return emitAssignment(e);
        // Increment receives the target address and the amount, and `-=` negates the amount first.
        // The target is returned, so the whole expression designates it.
        case ASSPLUS:
        case ASSMINUS: {
            Symbol* target = emitReference(e[0]);
            emitValue(e[1]);
            if (kind == ASSMINUS) emit(position, Opcode::Uminus);
            emit(position, Opcode::Increment);
            return target;
        }
        case IDENTIFIER: {
            Symbol* node = resolve(e);
            // A reference node holds an address. It is loaded, and its first child then describes
            // the object that address designates.
            emit(position, Opcode::Push, node->getAbsoluteOffset());
            if (node->reference) {
                emit(position, Opcode::Load);
                node = node->firstChild.get();
            }
            return node;
        }
        case CONSTANT:
            emit(position, Opcode::Push, e.getValue());
            return nullptr;
        case ARRAY: {
            Symbol* array = emitReference(e[0]);
            emitValue(e[1]);
            // The index is rebased to zero by adding -lower. Array then gets the element count and
            // the element size. For bounds 1..3 with elements of size 2, index 2 becomes 1 and the
            // count is 3.
            emit(position, Opcode::Push, wrappingNegate(array->lower));
            emit(position, Opcode::Plus);
            Symbol* element = array->firstChild.get();
            emit(position, Opcode::Array, elementCount(array->lower, array->upper),
                 static_cast<int32_t>(element->size));
            return element;
        }
        case POSTINCREMENT:
        case POSTDECREMENT:
            emitReference(e[0]);
            // Swap keeps the old value below the address, so that after the store and the Pop the
            // old value is what remains as the result. The result is a value, not an lvalue.
            emit(position, Opcode::Copy);
            emit(position, Opcode::Load);
            emit(position, Opcode::Swap);
            emit(position, Opcode::Copy);
            emit(position, Opcode::Load);
            emit(position, Opcode::Push, kind == POSTINCREMENT ? 1 : -1);
            emit(position, Opcode::Plus);
            emit(position, Opcode::Store);
            emit(position, Opcode::Pop);
            return nullptr;
        case PREINCREMENT:
        case PREDECREMENT: {
            // Unlike the postfix form, this returns the target, so ++x still designates x.
            Symbol* target = emitReference(e[0]);
            emit(position, Opcode::Copy);
            emit(position, Opcode::Load);
            emit(position, Opcode::Push, kind == PREINCREMENT ? 1 : -1);
            emit(position, Opcode::Plus);
            emit(position, Opcode::Store);
            return target;
        }
        case UNARY_MINUS:
            emitValue(e[0]);
            emit(position, Opcode::Uminus);
            return nullptr;
        case LIST:
            emitList(e);
            return nullptr;
        case DOT: {
            // The field's offset is added to the record's address. A reference field is then
            // loaded and followed to its first child, as for identifiers.
            Symbol* record = emitReference(e[0]);
            Symbol* field = record->findByIndex(e.getIndex());
            if (!field) throw Bug(boost::format("No layout for %1%") % e.toString());
            emit(position, Opcode::Push, static_cast<int32_t>(field->offset));
            emit(position, Opcode::Plus);
            if (field->reference) {
                emit(position, Opcode::Load);
                field = field->firstChild.get();
            }
            return field;
        }
        case INLINEIF:
            return emitInlineIf(e);
        case COMMA:
            // The Pop drops the single word the first operand leaves, whether that word is a value
            // or an address.
            emitExpression(e[0]);
            emit(position, Opcode::Pop);
            return emitExpression(e[1]);
        case SYNC:
            emitValue(e[0]);
            // A receive is encoded as the negated channel value, which matches the encoding used
            // in compileValue and compileSync.
            if (e.getSync() == SYNC_RECEIVE) emit(position, Opcode::Uminus);
            return nullptr;
        case FUNCALL:
            return emitCall(e);
        default:
            throw Bug("Cannot build expression");
    }
}

// A conjunction keeps a copy of a. When a is zero, the jump skips b and leaves that zero as the
// result. A disjunction applies De Morgan: !(!a && !b). The jump lands before the final Not, so it
// applies on both paths. For a = 1 under OR, !a = 0 jumps, and the final Not gives 1.
void Compiler::emitLogical(const expression_t& e) {
    const position_t& position = e.getPosition();
    const bool conjunction = e.getKind() == AND;
    emitValue(e[0]);
    if (!conjunction) emit(position, Opcode::Not);
    emit(position, Opcode::Copy);
    int32_t shortCut = emitJump(position, Opcode::Jmpz);
    emitValue(e[1]);
    if (!conjunction) emit(position, Opcode::Not);
    emit(position, Opcode::And);
    patchJump(shortCut, program->label());
    if (!conjunction) emit(position, Opcode::Not);
}

// The quantifier is unrolled over the bound's range by substituting each value as a constant. An
// empty range yields 1 for forall and 0 for exists. For range 0..2, bodies 0 and 1 each jump to
// the verdict push once they decide the result. Body 2's value is the result itself, and a jump
// skips the verdict. The loop counter is 64-bit, so an upper bound of INT32_MAX does not overflow.
void Compiler::emitQuantifier(const expression_t& e) {
    const position_t& position = e.getPosition();
    const bool universal = e.getKind() == FORALL;
    symbol_t bound = e[0].getSymbol();
    auto [lower, upper] = evaluateRange(bound.getType());
    if (lower > upper) {
        emit(position, Opcode::Push, universal ? 1 : 0);
        return;
    }
    std::vector<int32_t> decided;
    for (int64_t v = lower; v < upper; ++v) {
        emitValue(substituteConstant(e[1], bound, static_cast<int32_t>(v)));
        if (!universal) emit(position, Opcode::Not);
        decided.push_back(emitJump(position, Opcode::Jmpz));
    }
    emitValue(substituteConstant(e[1], bound, upper));
    int32_t last = emitJump(position, Opcode::Jmp);
    int32_t verdict = program->label();
    emit(position, Opcode::Push, universal ? 0 : 1);
    for (int32_t jump : decided) patchJump(jump, verdict);
    patchJump(last, program->label());
}

// Both sides are split into two clock terms and an offset. GE and GT swap the clocks and negate
// the bound, reusing the LT and LE form. EQ is the conjunction of the non-strict constraint in
// both directions.
void Compiler::emitClockComparison(const expression_t& e) {
    ConstraintTerms terms;
    splitConstraintSide(terms, e[0], true);
    splitConstraintSide(terms, e[1], false);
    const position_t& position = e.getPosition();
    switch (e.getKind()) {
        case LT:
            emitClockConstraint(position, terms.clock1, terms.clock2, terms.offset, false, true);
            break;
        case LE:
            emitClockConstraint(position, terms.clock1, terms.clock2, terms.offset, false, false);
            break;
        case GE:
            emitClockConstraint(position, terms.clock2, terms.clock1, terms.offset, true, false);
            break;
        case GT:
            emitClockConstraint(position, terms.clock2, terms.clock1, terms.offset, true, true);
            break;
        case EQ:
            emitClockConstraint(position, terms.clock1, terms.clock2, terms.offset, false, false);
            emitClockConstraint(position, terms.clock2, terms.clock1, terms.offset, true, false);
            emit(position, Opcode::And);
            break;
        default:
            throw Bug(boost::format("Cannot normalise %1%") % e.toString(false));
    }
}

void Compiler::emitClockConstraint(const position_t& position, const expression_t& i,
                                   const expression_t& j, const expression_t& bound, bool negate,
                                   bool strict) {
    // An absent clock term is pushed as 0. An absent bound is also 0, so it needs no negation.
    for (const expression_t* clock : {&i, &j}) {
        if (clock->empty()) {
            emit(noPosition, Opcode::Push, 0);
        } else {
            emitValue(*clock);
        }
    }
    if (bound.empty()) {
        emit(noPosition, Opcode::Push, 0);
    } else {
        emitValue(bound);
        if (negate) emit(noPosition, Opcode::Uminus);
    }
    // The test fails at the comparison when its bound is out of range.
    emit(position, Opcode::Cexpr, strict ? 1 : 0);
}

Symbol* Compiler::emitAssignment(const expression_t& e) {
    const position_t& position = e.getPosition();
    Symbol* target = emitReference(e[0]);
    type_t type = e[0].getType();
    // For a BOOL target, the double Not maps any non-zero value to 1. It is emitted only when the
    // assignment expression itself has type BOOL. For records and arrays, a right side that
    // designates an object is copied with AssignN. A right side that leaves its cells on the
    // stack, such as a list, is stored with StoreN. Either way, `size` cells of the target are
    // written.
    if (type.is(INT) || type.is(SCALAR) || type.is(CLOCK)) {
        emitValue(e[1]);
        emit(position, Opcode::Store);
    } else if (type.is(BOOL)) {
        emitValue(e[1]);
        if (e.getType().is(BOOL)) {
            emit(position, Opcode::Not);
            emit(position, Opcode::Not);
        }
        emit(position, Opcode::Store);
    } else if (type.is(RECORD) || type.is(ARRAY)) {
        Opcode copy = emitExpression(e[1]) ? Opcode::AssignN : Opcode::StoreN;
        emit(position, copy, static_cast<int32_t>(target->size));
    } else {
        throw Bug("Not supported");
    }
    return target;
}

Symbol* Compiler::emitCompoundAssignment(const expression_t& e, Opcode op) {
    const position_t& position = e.getPosition();
    Symbol* target = emitReference(e[0]);
    // The address is copied so that it stays below the loaded current value. The value is then
    // combined with the right side and stored back, with BOOL targets normalised to 0 or 1.
    emit(position, Opcode::Copy);
    emit(position, Opcode::Load);
    emitValue(e[1]);
    emit(position, op);
    if (e[0].getType().is(BOOL)) {
        emit(position, Opcode::Not);
        emit(position, Opcode::Not);
    }
    emit(position, Opcode::Store);
    return target;
}

// The two branches may differ: one may leave an address and the other a value. Three words are
// therefore reserved after the then branch and patched once the else branch is known. If only the
// then branch designates an object, the words become Load, Jmp end. Otherwise they become Jmp end,
// Nop. If only the else branch designates an object, a Load follows that branch. A layout is
// returned only when both branches designate one.
Symbol* Compiler::emitInlineIf(const expression_t& e) {
    const position_t& position = e.getPosition();
    emitValue(e[0]);
    int32_t toElse = emitJump(position, Opcode::Jmpz);
    Symbol* thenLayout = emitExpression(e[1]);
    int32_t reserved = program->reserve(static_cast<int32_t>(position.start),
                                        static_cast<int32_t>(position.end), 3);
    patchJump(toElse, program->label());
    Symbol* elseLayout = emitExpression(e[2]);
    if (elseLayout && !thenLayout) emit(position, Opcode::Load);
    int32_t end = program->label();
    if (thenLayout && !elseLayout) {
        program->patch(reserved, word(Opcode::Load));
        program->patch(reserved + 1, word(Opcode::Jmp));
        program->patch(reserved + 2, end);
    } else {
        program->patch(reserved, word(Opcode::Jmp));
        program->patch(reserved + 1, end);
        program->patch(reserved + 2, word(Opcode::Nop));
    }
    return thenLayout && elseLayout ? thenLayout : nullptr;
}

void Compiler::emitList(const expression_t& e) {
    type_t type = e.getType();
    if (type.is(ARRAY)) {
        auto [lower, upper] = evaluateRange(type.arrayLength());
        // The count is compared in 64 bits to avoid wrapping. For example, bounds 0..2 require
        // exactly 3 initialiser elements.
        if (int64_t(upper) - int64_t(lower) + 1 != int64_t(e.getSize())) {
            throw CompileError("$Wrong_number_of_elements_in_array_initialiser",
                               static_cast<int32_t>(e.getPosition().start),
                               static_cast<int32_t>(e.getPosition().end));
        }
    }
    for (uint32_t i = 0; i < e.getSize(); ++i) emitValue(e[i]);
}
