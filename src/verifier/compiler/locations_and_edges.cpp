// Compiler: the locations and edges of the process being compiled.
#include "modellang/template.h"
#include "verifier/compiler/compile_only_dump.h"
#include "verifier/compiler/compiler.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/compiler/rewriting.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/location.h"
#include "verifier/model/wrapping.h"

using namespace KESTO;

namespace {

const position_t noPosition;

// An absent guard or update holds always and does nothing.
expression_t orTrue(const expression_t& e) {
    return e.empty() ? expression_t::makeConstant(1, noPosition) : e;
}

}  // namespace

void Compiler::compileLocation(Symbol* node) {
    // The location belongs to the most recently added process.
    const int32_t p = static_cast<int32_t>(system->getProcessCount()) - 1;
    Process* process = system->getProcesses()[static_cast<size_t>(p)].get();
    const auto* record = static_cast<const location_t*>(node->data);
    Location* location = system->getLocations().add(
        p, record->nr, node->name, node->type.is(COMMITTED), node->type.is(URGENT));
    // The table holds the counted locations of every process.
    if (!location) throw Bug("The location table is full");
    const expression_t invariant = orTrue(record->invariant);
    // A missing invariant compiles as the constant 1, and a missing cost rate as the constant 0.
    location->setInvariant(makeExpression(invariant, nullptr), record->invariant.toString(true));
    location->setCostRate(record->costRate.empty() ? makeConstant(0)
                                                   : compileValue(record->costRate));
    variables->addLocationVariable(p, location);
    process->setLocation(record->nr, location);
    if (compileOnlyMode()) {
        // In compile-only mode, the invariant is emitted again as an update so that it has its own
        // address. The line records the last cell of the variable table, the process and that
        // address.
        const int32_t address = program->label();
        compileUpdate(invariant);
        compileOnlyBuffers().locations << variables->size() - 1 << ":" << p << ":" << address
                                       << "\n";
    }
}

base::Ref<Edge> Compiler::compileEdge(Process* process, const edge_t& edge) {
    base::Ref<Edge> result(new Edge);
    result->source = process->getLocation(edge.src->nr);
    result->target = process->getLocation(edge.dst->nr);
    result->controllable = edge.control;

    const expression_t guard = orTrue(edge.guard);
    // The whole guard is compiled as the guard's value. Its clock constraints are also compiled
    // separately, and 1 stands in when the guard has none.
    expression_t clockPart = extractClockConstraints(guard);
    if (clockPart.empty()) clockPart = expression_t::makeConstant(1, noPosition);
    // Addresses are taken before compiling. Outside compile-only mode, compileValue may emit no
    // code, and then the address is simply the current label.
    const int32_t guardAddress = program->label();
    ExpressionRef guardValue = compileValue(guard);
    result->setGuard(std::move(guardValue), makeExpression(clockPart, nullptr),
                     edge.guard.toString(true));

    const expression_t update = orTrue(edge.assign);
    const int32_t updateAddress = program->label();
    result->setUpdate(compileUpdate(update), edge.assign.toString(true));

    // The guard, the synchronisation and the update contribute the cells read, while only the
    // update contributes cells written for certain. Both sets are split into clock cells and
    // regular variable indices for the edge.
    CellSet reads;
    CellSet writes;
    analyser->collectPossibleReads(guard, reads);
    analyser->collectPossibleReads(edge.sync, reads);
    analyser->collectPossibleReads(update, reads);
    analyser->collectCertainWrites(update, writes);
    result->setResetClocks(variables->getClocks(reads), variables->getClocks(writes));
    result->setWrittenVariables(variables->getRegularIndices(reads),
                                variables->getRegularIndices(writes));

    const int32_t syncAddress = compileSync(*result, edge.sync);
    if (compileOnlyMode()) {
        compileOnlyBuffers().edges
            << process->index << ":" << scope->find(edge.src->uid)->getAbsoluteOffset() << ":"
            << scope->find(edge.dst->uid)->getAbsoluteOffset() << ":" << guardAddress << ":"
            << syncAddress << ":" << updateAddress << "\n";
    }
    return result;
}

int32_t Compiler::compileSync(Edge& edge, const expression_t& sync) {
    // An edge without a synchronisation becomes tau, with sync value 0 and no possible channels.
    if (sync.empty()) {
        const int32_t address = program->label();
        edge.setSync(compileValue(expression_t::makeConstant(0, noPosition)), {}, "tau");
        return address;
    }
    // The possible channel values are negated for a receive, matching the sign the compiled SYNC
    // value takes. For example, channels {3, 4} become {-3, -4}.
    std::set<int32_t> values = possibleValues(sync[0]);
    if (sync.getSync() == SYNC_RECEIVE) {
        std::set<int32_t> received;
        for (int32_t channel : values) received.insert(wrappingNegate(channel));
        values = std::move(received);
    }
    const int32_t address = program->label();
    edge.setSync(compileValue(sync), std::move(values), sync.toString(true));
    return address;
}
