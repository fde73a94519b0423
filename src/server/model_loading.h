// newXMLSystem2: loads a model sent as an XML block, replacing the current
// document when the model is free of errors.
//
// Answers "ok", then either the errors and warnings, "." and "0" (rejected),
// or the warnings, ".", "1", the names of the variables, the names of the
// clocks and, per process, its name, its template's name and its parameter
// bindings, then "." (accepted). Parse and type errors keep the previous
// document current; compile errors, an undefined initial state and any other
// failure of the new model leave no document. The model checker is released
// in every case and built anew for an accepted model.
//
// TEMPRA_OLD_SYNTAX, when present (any value, empty included), makes the
// server read models in the old syntax; it is read once.
#pragma once

#include "server/session.h"

void newXMLSystem2(Session& session);
