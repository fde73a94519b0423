// Compiler: construction, global declarations, scope and the size pass of
// the layout.
#include "verifier/compiler/compiler.h"

#include <boost/format.hpp>

#include "verifier/model/exceptions.h"

using namespace KESTO;

Compiler::Compiler(TimedAutomataSystem* document)
    : scalarsets([this](const expression_t& e) { return evaluate(e); }), document(document) {}

Compiler::~Compiler() = default;

void Compiler::compileGlobals() {
    variables = base::Ref<VariableTable>(new VariableTable);
    program = base::Ref<Program>(new Program(variables));
    root = base::Ref<Symbol>(new Symbol);
    setScope(root.get());
    root->addFrame(document->getGlobals().frame);
    for (Symbol* node = root->firstChild.get(); node; node = node->nextSibling.get()) {
        computeLayout(node);
        prepareInitialValues(node);
        declareVariable("", node);
    }
}

void Compiler::setScope(Symbol* node) {
    scope = node;
}

void Compiler::computeLayout(Symbol* node) {
    const type_t& type = node->type;
    if (type.is(REF)) {
        computeLayout(node->firstChild.get());
        node->size = 1;
    } else if (type.is(RECORD)) {
        node->size = 0;
        for (Symbol* field = node->firstChild.get(); field; field = field->nextSibling.get()) {
            computeLayout(field);
            field->offset = node->size;
            node->size += field->size;
        }
    } else if (type.is(ARRAY)) {
        Symbol* element = node->firstChild.get();
        computeLayout(element);
        std::tie(node->lower, node->upper) = evaluateRange(type.arrayLength());
        node->offset = 0;
        int64_t count = int64_t(node->upper) - int64_t(node->lower) + 1;
        node->size = count > 0 ? element->size * static_cast<uint32_t>(count) : 0;
    } else if (type.is(PROCESSSET)) {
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
    Symbol* node = scope ? scope->find(identifier.getSymbol()) : nullptr;
    if (!node) throw Bug(boost::format("No layout for %1%") % identifier.toString());
    return node;
}

void Compiler::emit(const position_t& position, Opcode opcode, int32_t first, int32_t second) {
    program->emit(static_cast<int32_t>(position.start), static_cast<int32_t>(position.end), opcode,
                  first, second);
}

int32_t Compiler::emitJump(const position_t& position, Opcode opcode) {
    int32_t at = program->label();
    emit(position, opcode, 0);
    return at;
}

void Compiler::patchJump(int32_t jump, int32_t target) {
    program->patch(jump + 1, target);
}
