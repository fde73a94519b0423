// Compiles the model of a text file the way the server will: under
// TEMPRA_COMPILE_ONLY the compiler writes its dump to standard output and
// ends the program with status 0; returning from compile is a failure.
#include <cstdio>
#include <iostream>

#include "base/ref.h"
#include "modellang/system.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/compiler/compiler.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: compile_only_driver MODEL.tm\n";
        return 2;
    }
    FILE* file = std::fopen(argv[1], "r");
    if (!file) {
        std::cerr << "cannot open " << argv[1] << "\n";
        return 2;
    }
    KESTO::TimedAutomataSystem document;
    const bool loaded = KESTO::loadTextModelFile(file, &document, true);
    std::fclose(file);
    if (!loaded) {
        for (const KESTO::error_t& error : document.getErrors()) std::cerr << error.message << "\n";
        return 2;
    }
    base::Ref<Compiler> compiler(new Compiler(&document));
    compiler->compile();
    std::cerr << "compile returned\n";
    return 1;
}
