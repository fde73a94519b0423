/*
 * Builds the compiler test fixtures. Each constructor resets the process-wide model tables, loads
 * a model from text or from a file under TEMPRA_TEST_MODELS into its KESTO document, and creates a
 * Compiler over that document. CompiledGlobals may stop before compiling, so a test can compile
 * the globals itself or run other compiler steps first. CompiledModel builds on it and runs the
 * full compile, as CompiledFile does for files, and both keep the System. The other helpers read
 * back what compiling left: the variable table as text, the root's symbols, a global by name, and
 * the names in the integer and clock tables.
 */
#include "compiler_fixture.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/model/clock_info.h"

namespace fixture {

CompiledGlobals::CompiledGlobals(const std::string& text) : CompiledGlobals(text, true) {}

CompiledGlobals::CompiledGlobals(const std::string& text, bool compileNow) {
    // The tables are process-wide, so each model starts from empty ones.
    resetModelTables();
    if (!KESTO::loadTextModel(text.c_str(), &document, true)) {
        std::string messages;
        for (const KESTO::error_t& error : document.getErrors()) messages += error.message + "\n";
        throw std::runtime_error("model errors:\n" + messages);
    }
    compiler = base::Ref<Compiler>(new Compiler(&document));
    if (compileNow) compile();
}

// Compiles only the global declarations; compiler->compile() compiles the whole model.
void CompiledGlobals::compile() {
    compiler->compileGlobals();
}

KESTO::expression_t CompiledGlobals::parse(const std::string& text) {
    KESTO::expression_t e = KESTO::parseExpressionText(text.c_str(), &document, true);
    // hasErrors covers the whole document, so an earlier error in it also makes this parse fail.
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

CompiledModel::CompiledModel(const std::string& text) : model(text, false) {
    system = model.compiler->compile();
}

const Process& CompiledModel::process(const std::string& name) const {
    for (const base::Ref<Process>& process : system->getProcesses()) {
        if (process->getName() == name) return *process;
    }
    throw std::runtime_error("no process " + name);
}

CompiledFile::CompiledFile(const std::string& file) {
    resetModelTables();
    const std::string path = std::string(TEMPRA_TEST_MODELS) + "/" + file;
    // A "_old" in the file name selects the old syntax.
    const bool newSyntax = file.find("_old") == std::string::npos;
    if (file.ends_with(".xml")) {
        KESTO::loadXmlModelFile(path.c_str(), &document, newSyntax);
    } else {
        FILE* text = std::fopen(path.c_str(), "r");
        if (!text) throw std::runtime_error("cannot open " + path);
        KESTO::loadTextModelFile(text, &document, newSyntax);
        std::fclose(text);
    }
    // Only the first error is reported.
    if (document.hasErrors()) throw std::runtime_error(document.getErrors()[0].message);
    compiler = base::Ref<Compiler>(new Compiler(&document));
    system = compiler->compile();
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
