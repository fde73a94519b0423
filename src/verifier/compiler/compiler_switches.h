// The compiler's two process-wide switches, each set when its environment
// variable is present (with any value, empty included); the environment is
// read once, on first use.
//
//   compile-only   TEMPRA_COMPILE_ONLY: every compiled value and constant
//                  becomes byte code, so that each has a code address, the
//                  dump buffers fill, and the first completed compile writes
//                  the compile-only dump and ends the process
//   debug listing  TEMPRA_DEBUG_VM: every compile writes the debug listing
//                  (and, with compile-only set too, neither dumps nor ends)
//
// Tests set a switch directly; reset makes its next use read the
// environment again.
#pragma once

bool compileOnlyMode();
void setCompileOnlyMode(bool enabled);
void resetCompileOnlyMode();

bool debugListingMode();
void setDebugListingMode(bool enabled);
void resetDebugListingMode();
