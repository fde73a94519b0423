// The command loop of the server: the banner "ok" and ".", then one command
// word per line, each run by its handler and its answer flushed.
//
// Lines keep their carriage returns and blanks; an empty line is skipped;
// a line keeps at most 18 characters, the rest of a longer one is dropped.
// A line that is no command word is answered "error", the line and
// ": Unknown command", "."; one holding a NUL byte, which is never a command
// word, "error", "NUL byte in command line", ".". What a handler throws is
// answered "error", the exception's text, "."; a ClientError or running out
// of memory lets the loop go on, any other exception ends it with status 1.
#pragma once

#include "server/session.h"

// Runs the loop until "quit" (status 0, no answer), the end of input (the
// model checker is released, status 0) or an unexpected exception (status
// 1); answers the exit status.
int runCommandLoop(Session& session);
