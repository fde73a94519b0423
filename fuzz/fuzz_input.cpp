/*
 * Turns fuzz input bytes into text and compiles model documents for the fuzz targets. compile
 * returns an empty result for a document with errors, resets the process configuration, and turns
 * any std::exception from compiling into a result without a system. compileTestModel builds on
 * compile for a file from the test models directory and ends the program if no system comes out.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/checker/process_configuration.h"

namespace fuzz {

std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// An empty result, with neither compiler nor system set, comes back at once for a document with
// errors.
Compiled compile(KESTO::TimedAutomataSystem& document) {
    Compiled compiled;
    if (document.hasErrors()) return compiled;
    resetProcessConfiguration();
    try {
        compiled.compiler = base::Ref<Compiler>(new Compiler(&document));
        // If compile throws, compiled.compiler stays set while system stays null.
        compiled.system = compiled.compiler->compile();
    } catch (const std::exception&) {
    }
    return compiled;
}

Compiled compileTestModel(const char* file, KESTO::TimedAutomataSystem& document) {
    const std::string path = std::string(TEMPRA_TEST_MODELS) + "/" + file;
    // The load result is not checked; a failure shows up later as a missing system after compile.
    KESTO::loadXmlModelFile(path.c_str(), &document, true);
    Compiled compiled = compile(document);
    if (!compiled.system) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
    return compiled;
}

}  // namespace fuzz
