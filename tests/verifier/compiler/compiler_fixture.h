// Test helpers: a model in the textual format, checked and compiled up to
// its global declarations, and readable views of what compiling left.
//
//   CompiledGlobals   loads the text (failing the test on model errors),
//                     resets the process-wide tables first and compiles the
//                     globals; parse reads one more expression over the
//                     document's globals
//   CompiledModel     a whole model from text, compiled after CompiledGlobals
//                     loaded it; process finds a process by name
//   CompiledFile      a whole model of tests/models (.xml or textual; "_old"
//                     in the name for the old syntax), loaded, checked and
//                     compiled after resetting the process-wide tables
//   CompilerTest      resets the process-wide tables around each test
//   thrown<E>         the exception of type E a call throws, or none (the
//                     test fails then)
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "model_fixture.h"
#include "modellang/system.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/variable_info.h"

namespace fixture {

class CompiledGlobals {
public:
    explicit CompiledGlobals(const std::string& text);
    // Loads and checks only; compile() then compiles the globals.
    CompiledGlobals(const std::string& text, bool compileNow);
    void compile();

    KESTO::expression_t parse(const std::string& text);
    // The variable table's layout lines.
    std::string layout() const;
    // The symbol tree as it prints itself.
    std::string tree() const;
    // The node of a global by name.
    Symbol* global(const std::string& name) const;

    KESTO::TimedAutomataSystem document;
    base::Ref<Compiler> compiler;
};

struct CompiledModel {
    explicit CompiledModel(const std::string& text);
    const Process& process(const std::string& name) const;

    CompiledGlobals model;
    base::Ref<System> system;
};

struct CompiledFile {
    explicit CompiledFile(const std::string& file);

    KESTO::TimedAutomataSystem document;
    base::Ref<Compiler> compiler;
    base::Ref<System> system;
};

// A system line for models whose test needs only their globals.
inline constexpr const char* idleSystem = "process Idle() { state s; init s; } system Idle;";

std::vector<std::string> names(const VariableInfoTable& table);
std::vector<std::string> clockNames();

using CompilerTest = ModelTablesTest;

template <typename E, typename Call>
std::optional<E> thrown(Call&& call) {
    try {
        call();
    } catch (const E& error) {
        return error;
    }
    ADD_FAILURE() << "nothing thrown";
    return std::nullopt;
}

}  // namespace fixture
