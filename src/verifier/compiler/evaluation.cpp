// Compiler: compile-time evaluation and the expression objects of the
// compiled model.
#include <ostream>

#include "modellang/template.h"
#include "verifier/compiler/compile_only_dump.h"
#include "verifier/compiler/compiler.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/compiler/constant_cache.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/wrapping.h"

using namespace KESTO;

namespace {

const position_t noPosition;

}  // namespace

// Compiles e at the current end of the program, runs it from there and reads the word at the stack
// index that run returns. The program is then cut back to `start` and the variable table back to
// its size before emission, so that each evaluation leaves neither code nor cells behind.
int32_t Compiler::evaluate(const expression_t& e) {
    const int32_t start = program->label();
    const uint32_t cells = variables->size();
    emitValue(e);
    emit(e.getPosition(), Opcode::Halt);
    const int32_t top = program->run(nullptr, start);
    const int32_t value = program->getStack()[top];
    program->truncate(start);
    variables->truncate(static_cast<int32_t>(cells));
    return value;
}

// A null `where` evaluates in the current scope. Otherwise the scope is switched for the
// evaluation and restored on both the normal path and the exceptional path, so that a failing
// evaluation cannot leave the compiler resolving names in the wrong scope.
int32_t Compiler::evaluateIn(Symbol* where, const expression_t& e) {
    if (!where) return evaluate(e);
    Symbol* const current = scope;
    scope = where;
    try {
        const int32_t value = evaluate(e);
        scope = current;
        return value;
    } catch (...) {
        scope = current;
        throw;
    }
}

// Copies stack cells 1 through `top` to the front of `out`; for example, a run that returns `top`
// 3 inserts three words. With `allowObject`, an expression that designates an object leaves its
// address rather than its cells. The return value tells the caller which of the two it received.
bool Compiler::evaluateCells(const expression_t& e, std::vector<int32_t>& out, bool allowObject) {
    const int32_t start = program->label();
    const uint32_t cells = variables->size();
    bool isObject = false;
    if (allowObject) {
        isObject = emitExpression(e) != nullptr;
    } else {
        emitValue(e);
    }
    emit(e.getPosition(), Opcode::Halt);
    const int32_t top = program->run(nullptr, start);
    const int32_t* stack = program->getStack();
    out.insert(out.begin(), stack + 1, stack + top + 1);
    program->truncate(start);
    // The cells of an object stay: the address may point into them.
    if (!isObject) variables->truncate(static_cast<int32_t>(cells));
    return isObject;
}

// Each index is evaluated with no state, and equal results collapse in the set.
void Compiler::evaluateVariables(const std::set<int32_t>& indices, std::set<int32_t>& out) {
    for (int32_t index : indices) out.insert(variables->at(index)->evaluate(nullptr));
}

// Hands out `initialValues` in order, one for each call. Asking for more values than the vector
// holds is treated as a Bug.
int32_t Compiler::nextInitialValue() {
    if (nextInitial >= initialValues.size()) throw Bug("No initial value left");
    return initialValues[nextInitial++];
}

// Outside compile-only mode, values come from the constant cache and no code is emitted. In
// compile-only mode, each constant gets its own Push/Halt fragment, so it has a program address.
ExpressionRef Compiler::makeConstant(int32_t value) {
    if (!compileOnlyMode()) return cachedConstant(value);
    const int32_t start = program->label();
    emit(noPosition, Opcode::Push, value);
    emit(noPosition, Opcode::Halt);
    return ExpressionRef(new ProgramExpression(program, start));
}

// Uses emitExpression rather than emitValue, so an update that designates an object leaves its
// address and not its cells.
base::Ref<ProgramExpression> Compiler::compileUpdate(const expression_t& e) {
    const int32_t start = program->label();
    emitExpression(e);
    emit(e.getPosition(), Opcode::Halt);
    if (compileOnlyMode()) recordExpression(start, e, false);
    return base::Ref<ProgramExpression>(new ProgramExpression(program, start));
}

// Outside compile-only mode, three shortcuts avoid emitting code. A constant is taken from the
// cache. A plain identifier returns its table Variable, after following a reference once. A send
// or receive on a channel identifier becomes a constant: channel 5 yields 5 for a send and -5 for
// a receive. In compile-only mode, every expression is emitted and recorded, so that each one has
// an address.
ExpressionRef Compiler::compileValue(const expression_t& e) {
    if (!compileOnlyMode()) {
        if (e.getKind() == CONSTANT) return makeConstant(e.getValue());
        const bool sync = e.getKind() == SYNC && e[0].getKind() == IDENTIFIER &&
                          (e.getSync() == SYNC_RECEIVE || e.getSync() == SYNC_SEND);
        if (e.getKind() == IDENTIFIER || sync) {
            Symbol* node = resolve(sync ? e[0] : e);
            Variable* variable = variables->at(node->getAbsoluteOffset());
            if (node->reference) variable = variables->at(variable->evaluate(nullptr));
            if (!sync) return ExpressionRef(variable);
            const int32_t channel = variable->evaluate(nullptr);
            return makeConstant(e.getSync() == SYNC_SEND ? channel : wrappingNegate(channel));
        }
    }
    const int32_t start = program->label();
    emitValue(e);
    emit(e.getPosition(), Opcode::Halt);
    if (compileOnlyMode()) recordExpression(start, e, true);
    return ExpressionRef(new ProgramExpression(program, start));
}

// Writes one line of the form `start:reads:writes:text`. For a value expression, the first cell of
// each object it may designate counts as read as well.
void Compiler::recordExpression(int32_t start, const expression_t& e, bool value) {
    CellSet reads;
    CellSet writes;
    analyser->collectPossibleReads(e, reads);
    analyser->collectCertainWrites(e, writes);
    if (value) {
        PlacementSet designated;
        analyser->collectPossibleIndex(e, designated);
        for (const Placement& placement : designated) reads.insert(placement.first);
    }
    std::ostream& out = compileOnlyBuffers().expressions;
    out << start << ":";
    writeCells(out, reads);
    out << ":";
    writeCells(out, writes);
    out << ":" << e.toString(false) << "\n";
}

// Edges are tested on their template's expressions, with selections bounded
// by their types and the locals of a process set's members found at its
// innermost level.
bool Compiler::hasNonZeroClockAssignments() {
    // A process whose uid has no layout node is skipped. The search stops at the first edge whose
    // update assigns a non-zero clock value.
    Symbol* const current = scope;
    bool found = false;
    for (instance_t& instance : document->getProcesses()) {
        Symbol* node = root->find(instance.uid);
        // Descends `unbound` levels through first children, and stops early at a node that has no
        // child.
        for (int32_t i = 0; i < instance.unbound && node && node->firstChild; ++i) {
            node = node->firstChild.get();
        }
        if (!node) continue;
        setScope(node);
        try {
            for (const edge_t& edge : instance.templ->edges) {
                found = assignsNonZeroClock(edge.assign);
                if (found) break;
            }
        } catch (...) {
            setScope(current);
            throw;
        }
        setScope(current);
        if (found) break;
    }
    return found;
}
