// Compiler: construction, the compile driver, scope and the size pass of
// the layout.
#include "verifier/compiler/compiler.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <boost/format.hpp>

#include "verifier/compiler/compile_only_dump.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/model/exceptions.h"

using namespace KESTO;

// The lambda captures this, so scalarsets calls back into this compiler's evaluate and must not be
// used after the compiler is gone.
Compiler::Compiler(TimedAutomataSystem* document)
    : scalarsets([this](const expression_t& e) { return evaluate(e); }), document(document) {}

Compiler::~Compiler() = default;

base::Ref<System> Compiler::compile() {
    try {
        compileGlobals();
        // Globals are laid out first so that countLocations can find each process set's node with
        // its evaluated bounds. The System is sized with that total before any process is
        // declared.
        system = base::Ref<System>(new System(countLocations()));
        for (instance_t& instance : document->getProcesses()) {
            Symbol* node = root->find(instance.uid);
            // Every instance is expected to have a node laid out by compileGlobals; a missing node
            // is a Bug, not a model error.
            if (!node) throw Bug("No layout for the process " + instance.uid.getName());
            std::vector<int32_t> values;
            // Each instance gets a fresh empty vector, so no values carry over from one instance
            // to the next.
            declareProcess(node->name, node, values);
        }
        addProgressMeasures(document->getGlobals().progress);
        if (expression_t before = document->getBeforeUpdate(); !before.empty()) {
            system->addBeforeUpdate(compileUpdate(before));
        }
        if (expression_t after = document->getAfterUpdate(); !after.empty()) {
            system->addAfterUpdate(compileUpdate(after));
        }
        if (document->hasPriorities()) setPriorities();
    } catch (const CannotEvaluateExpression& error) {
        const position_t at = error.getPosition();
        throw CompileError(error.what(), static_cast<int32_t>(at.start),
                           static_cast<int32_t>(at.end));
    }
    // When both switches are on, the debug listing wins: compile returns normally and no
    // compile-only dump is written.
    if (debugListingMode()) {
        writeDebugListing(std::cout, *root, *variables, *program);
    } else if (compileOnlyMode()) {
        writeCompileOnlyDump(std::cout, *variables, *program, *system);
        std::cout.flush();
        // In compile-only mode the process ends here with status 0, and compile never returns.
        std::exit(0);
    }
    return system;
}

void Compiler::compileGlobals() {
    // Each call replaces the table, program, analyser and tree, so the model always starts fresh;
    // the program is built over the new table.
    variables = base::Ref<VariableTable>(new VariableTable);
    program = base::Ref<Program>(new Program(variables));
    analyser = base::Ref<ExpressionAnalyser>(new ExpressionAnalyser(this));
    root = base::Ref<Symbol>(new Symbol);
    setScope(root.get());
    root->addFrame(document->getGlobals().frame);
    // Each global is handled in declaration order: size, then prepared initial values, then cells.
    // declareVariable consumes the values that prepareInitialValues has just put in initialValues,
    // so this order must stay.
    for (Symbol* node = root->firstChild.get(); node; node = node->nextSibling.get()) {
        computeLayout(node);
        prepareInitialValues(node);
        declareVariable("", node);
    }
}

// Copies of a process set multiply over its free parameters' ranges;
// counted in 64 bits and cut at the first count past the limit.
uint32_t Compiler::countLocations() {
    constexpr int64_t maxLocations = LocationTable::maxLocations;
    int64_t count = 0;
    for (instance_t& instance : document->getProcesses()) {
        Symbol* level = root->find(instance.uid);
        int64_t copies = 1;
        // The walk goes one tree level per unbound parameter, and an empty range gives 0 copies.
        // For example, ranges 0..2 and 1..4 give 3 * 4 = 12 copies.
        for (int32_t i = 0; i < instance.unbound && level; ++i) {
            copies *= std::max<int64_t>(0, int64_t(level->upper) - level->lower + 1);
            // Capping at the limit plus one keeps later products from overflowing 64 bits, while
            // the result still counts as too many.
            copies = std::min(copies, maxLocations + 1);
            level = level->firstChild.get();
        }
        // With 5 template locations, 12 copies add 60. The check runs after each instance, so it
        // throws as soon as the running sum passes the limit.
        count += copies * static_cast<int64_t>(instance.templ->locations.size());
        if (count > maxLocations) {
            throw CompileError(LocationTable::tooManyLocations, 0, -1);
        }
    }
    // Here count is at most the limit, so the narrowing cast is exact.
    return static_cast<uint32_t>(count);
}

void Compiler::setPriorities() {
    system->hasPriorities = true;
    system->defaultPriority = document->getDefaultChannelPriority();
    for (const chan_priority_t& entry : document->getChannelPriorities()) {
        std::vector<int32_t> channels;
        // The channel expression is evaluated without allowing an object. Only its first cell gets
        // the level, and an entry that yields no cell is skipped.
        evaluateCells(entry.chan, channels, false);
        if (!channels.empty())
            setChannelPriority(channels.front(), entry.chan.getType(), entry.level);
    }
}

void Compiler::setScope(Symbol* node) {
    // Compiler and analyser must agree on the scope. Assigning scope alone leaves the analyser's
    // scope as it was.
    scope = node;
    analyser->setScope(node);
}

void Compiler::computeLayout(Symbol* node) {
    const type_t& type = node->type;
    if (type.is(REF)) {
        // A reference takes one cell whatever its target's size. The target is still laid out, so
        // its own sizes and offsets exist.
        computeLayout(node->firstChild.get());
        node->size = 1;
    } else if (type.is(RECORD)) {
        node->size = 0;
        for (Symbol* field = node->firstChild.get(); field; field = field->nextSibling.get()) {
            computeLayout(field);
            // Fields sit back to back: sizes 1, 3 and 2 give offsets 0, 1 and 4 and a record size
            // of 6.
            field->offset = node->size;
            node->size += field->size;
        }
    } else if (type.is(ARRAY)) {
        Symbol* element = node->firstChild.get();
        computeLayout(element);
        std::tie(node->lower, node->upper) = evaluateRange(type.arrayLength());
        node->offset = 0;
        // Widening to 64 bits keeps upper - lower + 1 from overflowing. For example, bounds 2..5
        // with an element size of 3 give 4 * 3 = 12 cells, and upper below lower gives 0.
        int64_t count = int64_t(node->upper) - int64_t(node->lower) + 1;
        node->size = count > 0 ? element->size * static_cast<uint32_t>(count) : 0;
    } else if (type.is(PROCESSSET)) {
        // A process set's node holds its instance, and each unbound parameter owns one tree level;
        // countLocations walks the same levels. Its size is not set here.
        const auto* instance = static_cast<const instance_t*>(node->data);
        Symbol* level = node;
        for (int32_t i = 0; i < instance->unbound && level; ++i) {
            std::tie(level->lower, level->upper) =
                evaluateRange(instance->parameters.getSymbol(i).getType());
            level = level->firstChild.get();
        }
    } else if (!node->firstChild) {
        node->size = 1;
    }
}

std::pair<int32_t, int32_t> Compiler::evaluateRange(const type_t& type) {
    auto [lower, upper] = type.getRange();
    int32_t low = evaluate(lower);
    return {low, evaluate(upper)};
}

Symbol* Compiler::resolve(const expression_t& identifier) {
    // Names are looked up from the current scope. No scope, or no node found, is a Bug rather than
    // a model error.
    Symbol* node = scope ? scope->find(identifier.getSymbol()) : nullptr;
    if (!node) throw Bug(boost::format("No layout for %1%") % identifier.toString());
    return node;
}

void Compiler::emit(const position_t& position, Opcode opcode, int32_t first, int32_t second) {
    program->emit(static_cast<int32_t>(position.start), static_cast<int32_t>(position.end), opcode,
                  first, second);
}

int32_t Compiler::emitJump(const position_t& position, Opcode opcode) {
    // The label is taken before emitting, so the answered address is the jump's own; its operand
    // starts at 0 until patchJump fills it.
    int32_t at = program->label();
    emit(position, opcode, 0);
    return at;
}

void Compiler::patchJump(int32_t jump, int32_t target) {
    // The operand is written one past the address that emitJump answered.
    program->patch(jump + 1, target);
}
