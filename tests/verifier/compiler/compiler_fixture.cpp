#include "compiler_fixture.h"

#include <sstream>
#include <stdexcept>

#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/model/clock_info.h"

namespace fixture {

CompiledGlobals::CompiledGlobals(const std::string& text) : CompiledGlobals(text, true) {}

CompiledGlobals::CompiledGlobals(const std::string& text, bool compileNow) {
    resetModelTables();
    if (!KESTO::loadTextModel(text.c_str(), &document, true)) {
        std::string messages;
        for (const KESTO::error_t& error : document.getErrors()) messages += error.message + "\n";
        throw std::runtime_error("model errors:\n" + messages);
    }
    compiler = base::Ref<Compiler>(new Compiler(&document));
    if (compileNow) compile();
}

void CompiledGlobals::compile() {
    compiler->compileGlobals();
}

KESTO::expression_t CompiledGlobals::parse(const std::string& text) {
    KESTO::expression_t e = KESTO::parseExpressionText(text.c_str(), &document, true);
    if (e.empty() || document.hasErrors()) throw std::runtime_error("cannot parse " + text);
    return e;
}

std::string CompiledGlobals::layout() const {
    std::ostringstream out;
    out << *compiler->getVariableTable();
    return out.str();
}

std::string CompiledGlobals::tree() const {
    std::ostringstream out;
    for (Symbol* node = compiler->getRoot()->firstChild.get(); node;
         node = node->nextSibling.get()) {
        node->print(out, "");
    }
    return out.str();
}

Symbol* CompiledGlobals::global(const std::string& name) const {
    for (Symbol* node = compiler->getRoot()->firstChild.get(); node;
         node = node->nextSibling.get()) {
        if (node->name == name) return node;
    }
    throw std::runtime_error("no global " + name);
}

std::vector<std::string> names(const VariableInfoTable& table) {
    std::vector<std::string> out;
    for (const VariableInfo& entry : table.entries()) out.push_back(entry.name);
    return out;
}

std::vector<std::string> clockNames() {
    std::vector<std::string> out;
    for (const ClockInfo& clock : clockTable()) out.push_back(clock.name);
    return out;
}

}  // namespace fixture
