// Any bytes as an XML model document, read in both syntaxes; what loads
// without errors is compiled as well.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_input.h"
#include "modellang/typecheck/parse_entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    for (const bool newSyntax : {true, false}) {
        KESTO::TimedAutomataSystem document;
        try {
            KESTO::loadXmlModelText(text, &document, newSyntax);
        } catch (const std::exception&) {
            continue;
        }
        fuzz::compile(document);
    }
    return 0;
}
