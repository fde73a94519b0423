#pragma once
// The terminal progress spinner. Each call on a terminal prints the next
// character of the cycle | / - \ followed by a backspace and flushes; the
// position in the cycle is process-wide and never reset. Nothing is printed
// when the file is not a terminal or when the terminal is dumb (TERM is
// "dumb"), which is read once, on first use.

#include <cstdio>

namespace base {

void showProgress(std::FILE* file);

// Whether TERM names a dumb terminal, as read on first use.
bool isDumbTerminal();

// Forgets what isDumbTerminal read, so that the next use reads TERM again
// (for tests that change the environment).
void resetDumbTerminal();

}  // namespace base
