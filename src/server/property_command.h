// modelCheck: checks one property sent as a block against the current model.
//
// Answers "ok", the verdict ("T" satisfied, "F" not satisfied, "M" maybe:
// the settings approximate, "E" the check failed), then "-1 0 " without a
// trace, or the trace: its length and the length of its second part, the
// initial state, every transition followed by the state it leads to, and
// ".". Trace states always list the minimal constraints of their zone. A
// property with errors is answered with the first of them, one holding a NUL
// byte with "NUL byte in property"; the document's errors and warnings are
// cleared after every property.
#pragma once

#include "server/session.h"

void modelCheck(Session& session);
