// The list factories the model checker sends its pipelines as
// "verifier:PWLISTFACTORY" and "verifier:PASSEDLISTFACTORY": functions
// without arguments, so that they travel as pipeline property values, which
// build the lists of the configured options (listOptions of
// process_configuration.h) with the search folder's factories
// (list_factories.h), and throw the Bug of those for an unknown
// representation or search order. The caller owns the list.
#pragma once

#include "verifier/search/passed_list.h"
#include "verifier/search/passed_waiting_list.h"

PassedWaitingList* newPassedWaitingList();
PassedList* newPassedList();
