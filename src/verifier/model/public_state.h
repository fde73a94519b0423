// PublicState: the view of a symbolic state through which expressions,
// variables and byte code read and change it. A SymbolicState implements it
// directly; decorators implement it to record, hide or simulate what an
// evaluation does.
//
// Integer and meta arrays are indexed by the variables' slots and are long
// enough for every slot of the model. constrain restricts the zone by all
// constraints at once and answers whether it is still non-empty (a view that
// only records answers true). A view that hides its concrete state answers
// null from getSymbolicState, so users that need the concrete state test for
// null first. getTraceIndex is -1 when no trace step produced the state.
#pragma once

#include <cstdint>

#include "dbm/bound.h"

class Location;
class SymbolicState;

class PublicState {
public:
    virtual ~PublicState() = default;

    virtual int32_t* getIntegers() = 0;
    virtual int32_t* getMetas() = 0;
    virtual bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) = 0;
    virtual void resetClock(int32_t clock, int32_t value) = 0;
    virtual Location* getLocation(int32_t process) = 0;
    virtual SymbolicState* getSymbolicState() = 0;
    virtual int32_t getTraceIndex() = 0;
};
