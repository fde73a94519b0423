// What the fuzz targets share: the input as a zero-terminated text, and a
// model document read and compiled the way the server takes a client's model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ref.h"
#include "modellang/system.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/system.h"

namespace fuzz {

struct Compiled {
    base::Ref<Compiler> compiler;
    // Null when the model did not compile.
    base::Ref<System> system;
};

std::string text(const uint8_t* data, size_t size);

// Compiles a document that loaded without errors, after emptying the
// process-wide tables; a model error (any std::exception) gives no system.
Compiled compile(KESTO::TimedAutomataSystem& document);

// A model of tests/models by file name, loaded, checked and compiled; the
// program ends when it does not load.
Compiled compileTestModel(const char* file, KESTO::TimedAutomataSystem& document);

}  // namespace fuzz
