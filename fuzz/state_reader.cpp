// Any bytes as a sequence of states of a small compiled model in the wire
// format; every state read is written back.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "fuzz_input.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/wire_format.h"

namespace {

KESTO::TimedAutomataSystem document;
fuzz::Compiled model;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    model = fuzz::compileTestModel("fischer.xml", document);
    // As the model checker does before any state: the writer takes the
    // layout the analysis records.
    model.system->analyse();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(fuzz::text(data, size));
    while (in.peek() != std::istringstream::traits_type::eof()) {
        try {
            PooledStateGuard state(readSymbolicState(in, *model.system));
            std::ostringstream out;
            state.get()->writeTo(out, true);
            state.get()->writeTo(out, false);
        } catch (const ProtocolError&) {
        }
    }
    return 0;
}
