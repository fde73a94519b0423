// The compiler's compile-only switch, process-wide: set when the environment
// variable TEMPRA_COMPILE_ONLY is present (with any value, empty included);
// the environment is read once, on first use. Under it every compiled value
// and constant becomes byte code, so that each has a code address. Tests set
// the switch directly; reset makes the next use read the environment again.
#pragma once

bool compileOnlyMode();
void setCompileOnlyMode(bool enabled);
void resetCompileOnlyMode();
