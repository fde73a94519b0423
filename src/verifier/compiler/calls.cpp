// Compiler: calls of user functions, returns, and the checks that keep the
// static frames sound (no call cycles, no body that ends without return).
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "modellang/expression_visitor.h"
#include "modellang/statement.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/exceptions.h"

using namespace KESTO;

namespace {

const position_t noPosition;

struct Call {
    function_t* callee;
    position_t position;
};

// Every call of a user function in a body, in the order of the walk.
class CallCollector : public KESTO::ExpressionVisitor {
public:
    void visitExpression(expression_t e) override { collect(e); }
    std::vector<Call> calls;

private:
    void collect(const expression_t& e) {
        if (e.empty()) return;
        if (e.getKind() == FUNCALL && e[0].getType().is(FUNCTION)) {
            symbol_t callee = e[0].getSymbol();
            if (auto* function = static_cast<function_t*>(callee.getData())) {
                calls.push_back({function, e.getPosition()});
            }
        }
        for (uint32_t i = 0; i < e.getSize(); ++i) collect(e[i]);
    }
};

std::vector<Call> callsOf(function_t* function) {
    CallCollector collector;
    if (function->body) function->body->accept(&collector);
    return collector.calls;
}

// Whether a chain of calls leads from `from` to `target`; path receives it.
bool reaches(function_t* from, function_t* target, std::set<function_t*>& seen,
             std::vector<function_t*>& path) {
    if (!seen.insert(from).second) return false;
    path.push_back(from);
    for (const Call& call : callsOf(from)) {
        if (call.callee == target || reaches(call.callee, target, seen, path)) return true;
    }
    path.pop_back();
    return false;
}

bool callsAnything(const expression_t& e) {
    if (e.empty()) return false;
    if (e.getKind() == FUNCALL) return true;
    for (uint32_t i = 0; i < e.getSize(); ++i) {
        if (callsAnything(e[i])) return true;
    }
    return false;
}

}  // namespace

void Compiler::rejectCallCycles(Symbol* function) {
    auto* record = static_cast<function_t*>(function->data);
    if (!record) return;
    std::set<function_t*> seen;
    for (const Call& call : callsOf(record)) {
        std::vector<function_t*> path{record};
        if (call.callee != record && !reaches(call.callee, record, seen, path)) continue;
        std::string cycle;
        for (function_t* f : path) cycle += f->uid.getName() + " -> ";
        cycle += record->uid.getName();
        throw CompileError("$Recursion_is_not_allowed " + cycle,
                           static_cast<int32_t>(call.position.start),
                           static_cast<int32_t>(call.position.end));
    }
}

Symbol* Compiler::emitCall(const expression_t& e) {
    const position_t& position = e.getPosition();
    Symbol* function = emitReference(e[0]);
    Symbol* result = function->firstChild.get();
    const bool hasResult = !result->type.is(VOID_TYPE);
    const auto resultCells = static_cast<int32_t>(variables->size());
    if (hasResult) declareStatic("return ", result);
    bool nested = false;
    for (uint32_t i = 1; i < e.getSize(); ++i) nested = nested || callsAnything(e[i]);
    if (nested) {
        emitStagedArguments(e, function, hasResult ? resultCells : -1);
    } else {
        if (hasResult) emitResultReference(position, function, resultCells);
        Symbol* parameter = result->nextSibling.get();
        for (uint32_t i = 1; i < e.getSize() && parameter;
             ++i, parameter = parameter->nextSibling.get()) {
            emitParameterAddress(position, parameter);
            const expression_t& argument = e[i];
            Symbol* object = emitArgument(position, argument, parameter);
            if (parameter->reference) {
                if (!object) {
                    StaticVariable* cell = variables->addStaticVariable("", INT_MIN, INT_MAX);
                    emit(position, Opcode::Push, cell->index);
                    emit(position, Opcode::Swap);
                    emit(position, Opcode::Store);
                }
                emit(position, Opcode::Store);
            } else if (object) {
                emit(position, Opcode::AssignN, static_cast<int32_t>(parameter->size));
            } else {
                emit(position, Opcode::Store);
            }
            emit(position, Opcode::Pop);
        }
    }
    emit(position, Opcode::Call);
    emit(position, Opcode::Push, hasResult ? resultCells : 0);
    return hasResult ? result : nullptr;
}

void Compiler::emitResultReference(const position_t& position, Symbol* function, int32_t cells) {
    emit(position, Opcode::Push, function->frameStart);
    emit(position, Opcode::Push, cells);
    emit(position, Opcode::Store);
    emit(position, Opcode::Pop);
}

void Compiler::emitParameterAddress(const position_t& position, Symbol* parameter) {
    emit(position, Opcode::Copy);
    emit(position, Opcode::Push, static_cast<int32_t>(parameter->offset));
    emit(position, Opcode::Plus);
}

Symbol* Compiler::emitArgument(const position_t& position, const expression_t& argument,
                               Symbol* parameter) {
    Symbol* object = emitExpression(argument);
    if (!object && parameter->type.is(BOOL) && !argument.getType().is(BOOL)) {
        emit(position, Opcode::Not);
        emit(position, Opcode::Not);
    }
    return object;
}

// A call among the arguments may run this function (or reach it through
// others) and overwrite its parameters and result reference: every argument
// is computed into cells of this call site first, and only then moved into
// the frame, after the result reference (resultCells, -1 for none). The staged cells hold a value
// parameter's cells, the address of a reference parameter's object, or a reference parameter's
// value.
void Compiler::emitStagedArguments(const expression_t& e, Symbol* function, int32_t resultCells) {
    const position_t& position = e.getPosition();
    Symbol* result = function->firstChild.get();
    struct Staged {
        Symbol* parameter;
        int32_t cell;
        bool address;
    };
    std::vector<Staged> staged;
    Symbol* parameter = result->nextSibling.get();
    for (uint32_t i = 1; i < e.getSize() && parameter;
         ++i, parameter = parameter->nextSibling.get()) {
        const auto cell = static_cast<int32_t>(variables->size());
        const uint32_t cells = parameter->reference ? 1 : parameter->size;
        for (uint32_t k = 0; k < cells; ++k) variables->addStaticVariable("", INT_MIN, INT_MAX);
        emit(position, Opcode::Push, cell);
        Symbol* object = emitArgument(position, e[i], parameter);
        if (object && !parameter->reference) {
            emit(position, Opcode::AssignN, static_cast<int32_t>(cells));
        } else {
            emit(position, Opcode::Store);
        }
        emit(position, Opcode::Pop);
        staged.push_back({parameter, cell, parameter->reference && object});
    }
    if (resultCells >= 0) emitResultReference(position, function, resultCells);
    for (const Staged& s : staged) {
        emitParameterAddress(position, s.parameter);
        emit(position, Opcode::Push, s.cell);
        if (s.address) {
            emit(position, Opcode::Load);
            emit(position, Opcode::Store);
        } else if (s.parameter->reference) {
            emit(position, Opcode::Store);
        } else {
            emit(position, Opcode::AssignN, static_cast<int32_t>(s.parameter->size));
        }
        emit(position, Opcode::Pop);
    }
}

int32_t Compiler::visitReturnStatement(ReturnStatement* stat) {
    if (!stat->value.empty()) {
        const position_t& position = stat->value.getPosition();
        emit(position, Opcode::Lid, scope->frameStart);
        Symbol* object = emitExpression(stat->value);
        if (object) {
            emit(position, Opcode::AssignN, static_cast<int32_t>(object->size));
        } else {
            emit(position, Opcode::Store);
        }
    }
    emit(noPosition, Opcode::Return);
    return 0;
}

void Compiler::emitMissingReturn(Symbol* function) {
    // A body that runs off its end has set no result: fail there rather than
    // run into the code that follows. An index into an array of no elements
    // is the machine's one failure that no operand can pass.
    const position_t& position = function->type.getPosition();
    program->label();
    emit(position, Opcode::Push, 0);
    emit(position, Opcode::Push, 0);
    emit(position, Opcode::Array, 0, 1);
}
