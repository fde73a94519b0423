/*
 * Caches the TERM check in a three-state variable and keeps one spinner position shared by every
 * call. showProgress reads both, and resetDumbTerminal only clears the cache.
 */
#include "base/progress.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace base {

namespace {

enum class TerminalKind { unknown, dumb, other };

// Constant-initialised, so usable from any static constructor.
TerminalKind terminalKind = TerminalKind::unknown;
// This counter only ever increments. At 2^32 it wraps to 0, a multiple of 4, so the cycle goes on
// unbroken.
unsigned spinnerPosition = 0;

}  // namespace

bool isDumbTerminal() {
    if (terminalKind == TerminalKind::unknown) {
        const char* term = std::getenv("TERM");
        terminalKind = term != nullptr && std::strcmp(term, "dumb") == 0 ? TerminalKind::dumb
                                                                         : TerminalKind::other;
    }
    return terminalKind == TerminalKind::dumb;
}

void resetDumbTerminal() {
    terminalKind = TerminalKind::unknown;
}

void showProgress(std::FILE* file) {
    if (isDumbTerminal() || !isatty(fileno(file))) return;
    static constexpr char cycle[] = {'|', '/', '-', '\\'};
    // The backspace returns the cursor so that the next character overwrites this one.
    std::fprintf(file, "%c\b", cycle[spinnerPosition++ % 4]);
    std::fflush(file);
}

}  // namespace base
