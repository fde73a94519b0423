// SymbolicStateReference: the handle through which a client reads a state
// stored in a passed/waiting list. retrieve writes the stored state into a
// pooled state; release ends the use of the handle, remove meaning that the
// state must not stay stored. A list hands out one reference part of its own
// and repositions it on every get, so the handle is never counted: it lives
// as long as the list that gave it out.
#pragma once

#include "base/object.h"

class SymbolicState;

class SymbolicStateReference : public base::Object {
public:
    virtual void retrieve(SymbolicState* out) = 0;
    virtual void release(bool remove) = 0;
};
