/*
 * Keeps the process-wide configuration in one static and resets it together with the model tables
 * and the states' cost hook.
 */
#include "verifier/checker/process_configuration.h"

#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/variable_info.h"

ProcessConfiguration& processConfiguration() {
    static ProcessConfiguration configuration;
    return configuration;
}

void resetProcessConfiguration() {
    // Assigning a default object clears owner, depth index, options and system at once.
    processConfiguration() = ProcessConfiguration();
    clearClocks();
    integerInfoTable().clear();
    metaInfoTable().clear();
    clearChannels();
    SymbolicState::setCostFunction(nullptr);
}
