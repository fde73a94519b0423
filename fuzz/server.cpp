// Any bytes as the whole input of a server session, run in process by the
// command loop; the loop ending with status 1 (an exit on client input) is a
// fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "fuzz_input.h"
#include "server/command_loop.h"
#include "server/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(fuzz::text(data, size));
    std::ostringstream out;
    int status;
    {
        Session session(in, out);
        status = runCommandLoop(session);
    }
    if (status != 0) std::abort();
    return 0;
}
