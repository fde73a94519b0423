#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace {

using session::error;
using session::expectSession;
using session::options;
using session::unknown;
using namespace std::string_literals;

TEST(OptionCommands, ValidOptionLinesAnswerOk) {
    // Out-of-range order, hashsize and extrapolation values and unknown
    // names are no errors; blanks between name and value are skipped; only
    // the first character of a reuse value counts; equal values change
    // nothing.
    const std::string input =
        "setOptions\n.\n" +
        options({"order 7", "order -1", "order 1", "hashsize 4", "hashsize 27", "hashsize 99",
                 "extrapolation 5", "extrapolation\t 3", "unknownName 5", "ord 1", "trace 2",
                 "trace 2", "reuse True", "reuse 0", "reduction 1", "reduction 2", "zoneFormat 1",
                 "representation    0", "representation 3"});
    expectSession(input, "ok\n.\nok\n.\n");
}

TEST(OptionCommands, AnErrorLeavesTheRestOfTheBlockToTheCommandLoop) {
    struct Case {
        std::string line;
        const char* message;
    };
    const Case cases[] = {
        {"reduction 5", "Invalid reduction"},
        {"reduction -1", "Invalid reduction"},
        {"zoneFormat 2", "Invalid zone format"},
        {"trace 4", "Invalid setting for trace option"},
        {"trace -1", "Invalid setting for trace option"},
        {"reuse yes", "Protocol violation: T, F, 0 or 1 expected"},
        {"order", "Syntax error"},
        {"order   ", "Syntax error"},
        {".\r", "Syntax error"},
        {"order x", "Bad integer value"},
        {"hashsize 4294967296", "Bad integer value"},
        {"representation 4", "Invalid representation"},
        {"representation -1", "Invalid representation"},
        {"order " + std::string(200, '1'), "Syntax error"},
        // Taken up to the NUL byte, the value would be a size that is
        // ignored, the name no option's.
        {"hashsize 2\0"
         "7"s,
         "NUL byte in option line"},
        {"order\0 1"s, "NUL byte in option line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The options before the failing line are set; its followers come to
        // the command loop as command lines.
        expectSession("setOptions\ntrace 1\n" + c.line + "\nzoneFormat 1\n.\n",
                      error(c.message) + unknown("zoneFormat 1") + unknown("."));
    }
}

TEST(OptionCommands, InputEndingInsideTheBlockIsAnError) {
    expectSession("setOptions\norder 1\n", error("Protocol violation when receiving options"));
}

}  // namespace
