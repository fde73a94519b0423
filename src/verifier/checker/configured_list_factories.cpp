/*
 * Builds the passed and passed/waiting lists from the process configuration's list options, which
 * are read on each call. The sweep-line variant is chosen from the current system's progress
 * measures.
 */
#include "verifier/checker/configured_list_factories.h"

#include "verifier/checker/checker_switches.h"
#include "verifier/checker/process_configuration.h"
#include "verifier/search/list_factories.h"

namespace {

// The sweep line is used only when the model has progress measures and the disabling switch is
// off.
bool sweepsFor(const System& system) {
    return !system.progressMeasures.empty() && !sweepLineDisabled().isOn();
}

}  // namespace

PassedWaitingList* newPassedWaitingList() {
    const ProcessConfiguration& shared = processConfiguration();
    const VerifierOptions& options = shared.listOptions;
    // Without a current system no progress measures are known, so the plain list is built.
    if (!shared.currentSystem || !sweepsFor(*shared.currentSystem)) {
        return newPassedWaitingListFor(options.representation, options.order);
    }
    return newPassedWaitingListFor(options.representation, options.order,
                                   shared.currentSystem->progressMeasures);
}

PassedList* newPassedList() {
    return newPassedListFor(processConfiguration().listOptions.representation);
}

bool keepsExploredStates(const VerifierOptions& options, const System& system) {
    return options.representation != VerifierOptions::bitStateHashing && !sweepsFor(system);
}
