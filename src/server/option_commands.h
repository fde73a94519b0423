// The commands that configure and describe the server.
//
// setOptions reads lines "name value" up to a line ".", stores each known
// option and answers "ok" and "."; a changed option releases the model
// checker. A line holding a NUL byte is refused with "NUL byte in option
// line". getOptionsInfo answers "ok" and the escaped one-line XML
// description of the options for a client's dialog. version answers "ok" and
// the escaped version text.
#pragma once

#include "server/session.h"

void setOptions(Session& session);
void getOptionsInfo(Session& session);
void version(Session& session);
