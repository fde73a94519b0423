// SymbolicStateReference: a counted handle to a state stored in a state set.
// retrieve writes the stored state into a state of the caller; release ends
// the use of the handle, remove meaning that the state must not stay stored.
// The passed/waiting lists hand one out for each waiting state they yield.
#pragma once

#include "base/object.h"

class SymbolicState;

class SymbolicStateReference : public base::Object {
public:
    virtual void retrieve(SymbolicState* target) = 0;
    virtual void release(bool remove) = 0;
};
