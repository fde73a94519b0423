// The list factories the model checker sends its pipelines as
// "verifier:PWLISTFACTORY" and "verifier:PASSEDLISTFACTORY": functions
// without arguments, so that they travel as pipeline property values, which
// build the lists of the configured options (listOptions of
// process_configuration.h) with the search folder's factories
// (list_factories.h), and throw the Bug of those for an unknown
// representation or search order. A model with progress measures gets the
// sweep-line list unless TEMPRA_DISABLE_SWEEPLINE is set
// (checker_switches.h). The caller owns the list.
//
// keepsExploredStates tells whether the passed/waiting lists of these options
// and this system keep every state they explored, which a later query needs
// in order to build on an earlier one's: bit-state hashing keeps bits only,
// and the sweep-line list deletes the states behind its sweep line.
#pragma once

#include "verifier/checker/verifier_options.h"
#include "verifier/model/system.h"
#include "verifier/search/passed_list.h"
#include "verifier/search/passed_waiting_list.h"

PassedWaitingList* newPassedWaitingList();
PassedList* newPassedList();
bool keepsExploredStates(const VerifierOptions& options, const System& system);
