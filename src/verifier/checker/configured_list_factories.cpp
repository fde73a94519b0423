#include "verifier/checker/configured_list_factories.h"

#include "verifier/checker/process_configuration.h"
#include "verifier/search/list_factories.h"

PassedWaitingList* newPassedWaitingList() {
    const VerifierOptions& options = processConfiguration().listOptions;
    return newPassedWaitingListFor(options.representation, options.order);
}

PassedList* newPassedList() {
    return newPassedListFor(processConfiguration().listOptions.representation);
}
