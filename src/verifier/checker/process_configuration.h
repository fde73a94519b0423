// ProcessConfiguration: what a model checker's configuration leaves for the
// components it hands plain functions. The list factories
// (configured_list_factories.h) and the cost functions (cost_functions.h)
// take no arguments, so they read the options, the compiled System and the
// index of the meta variable "#depth" from here; the index of the clock
// "#tau" is the clock table's (tauClock, clock_info.h).
//
// One model checker owns these values at a time: the one configured last.
// resetProcessConfiguration empties them and the process-wide model tables
// (clocks, "#tau" included, integer and meta variables, channels) and removes
// the cost hook of symbolic states; configuration runs it before it
// compiles, and the owner runs it when it is released, so that the next
// model checker starts from nothing.
#pragma once

#include <cstdint>

#include "base/ref.h"
#include "verifier/checker/verifier_options.h"
#include "verifier/model/system.h"

struct ProcessConfiguration {
    // The model checker that wrote the values; null after a reset.
    const void* owner = nullptr;
    // The meta variable "#depth" in the meta-variable table, -1 when absent.
    int32_t depthVariable = -1;
    VerifierOptions listOptions;
    base::Ref<System> currentSystem;
};

ProcessConfiguration& processConfiguration();
void resetProcessConfiguration();
