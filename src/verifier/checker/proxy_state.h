// ProxyState: a view of a state whose clock operations act on a federation
// of the creator's instead of the state's own zone: constrain restricts the
// federation (answering whether a zone is left), resetClock sets the clock in
// each of its zones. Everything else goes to the wrapped state, which the
// view never changes through its clocks. Clock guards (the use it serves)
// hold no disjunction of two clock conditions, the one expression that would
// reach the wrapped state's zone through getSymbolicState. The federation
// outlives the view.
#pragma once

#include <cstdint>

#include "dbm/fed.h"
#include "verifier/model/state_decorators.h"

class ProxyState final : public StateDecorator {
public:
    ProxyState(PublicState* state, dbm::fed_t& zone) : StateDecorator(state), zone(zone) {}

    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override {
        return zone.constrainAll(constraints, static_cast<uint32_t>(count));
    }
    void resetClock(int32_t clock, int32_t value) override {
        zone.resetClock(static_cast<uint32_t>(clock), value);
    }

private:
    dbm::fed_t& zone;
};
