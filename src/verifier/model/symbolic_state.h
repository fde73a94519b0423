// SymbolicState: the state every part of the verifier passes around: the
// current location of each process, the integer and meta values, and the
// clock part as a federation (shared with copies, copied on write).
// Locations are kept as global ids (one 32-bit word per process), never as
// pointers: state sets hash and store these words, so runs do not depend on
// addresses.
// A state may outlive the configuration that filled the process-wide tables
// (path.h): it is made, copied, written and printed by its System's own
// layout all the same. What runs the model's code or the cost hook
// (applyInvariants, hasUrgentSync and mayDelay, getCost, getCostRate,
// relation with a cost hook) needs its System's configuration to be the
// current one: that code checks ranges against the process-wide tables, and
// the urgent channels and the hook are the current configuration's.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "dbm/fed.h"
#include "dbm/relation.h"
#include "verifier/model/edge_array.h"
#include "verifier/model/int_vector.h"
#include "verifier/model/location.h"
#include "verifier/model/public_state.h"

class System;

class SymbolicState final : public PublicState {
public:
    using CostFunction = int32_t (*)(SymbolicState*);

    // The state released last to the system's pool (state_pool.h), or a new
    // one. Pooled states are reused without reset: the taker sets what it
    // needs. A new state has trace index -1, mustStore 0, every process in the
    // location with id 0, an empty federation of the dimension of the
    // system's clocks, zeroed integers and metas, and the hidden metas
    // ("#...") at their initial values, all by the system's state layout
    // (System::getStateLayout), whatever configured the process-wide tables
    // since; Bug for a system never analysed.
    static SymbolicState* create(System* system);
    // Gives the state back to its pool; the releaser must not use it again.
    // Every state is back in the pool before its System goes.
    void release() noexcept;
    // Only the pool deletes states (state_pool.h); everyone else releases them.
    ~SymbolicState() override = default;
    // Copies the other's locations, values, trace index and mustStore, and
    // shares its federation. Answers this state.
    SymbolicState* assign(const SymbolicState& other);
    SymbolicState* clone() const;
    // As clone, but the zone is whatever the pooled state held: set it.
    SymbolicState* cloneDiscrete() const;

    int32_t* getIntegers() override { return integers.data(); }
    int32_t* getMetas() override { return metas.data(); }
    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override;
    void resetClock(int32_t clock, int32_t value) override;
    Location* getLocation(int32_t process) override { return location(process); }
    SymbolicState* getSymbolicState() override { return this; }
    int32_t getTraceIndex() override { return traceIndex; }

    // getLocation for const states and without the virtual call.
    Location* location(int32_t process) const { return locationBase + locationIds[process]; }
    // The location must belong to this state's System.
    void setLocation(int32_t process, const Location* location) {
        locationIds[process] = static_cast<uint32_t>(location->id);
    }
    // One global location id per process.
    const uint32_t* getLocationIds() const { return locationIds.get(); }
    void setLocationIds(const uint32_t* ids);
    uint32_t getProcessCount() const { return processCount; }
    System* getSystem() const { return owner; }
    // The hash of the discrete part: the integer values hashed with the hash
    // of the location ids as seed (metas take no part).
    uint32_t hashDiscrete() const;

    // Some location is urgent or committed.
    bool isUrgent() const;
    bool isCommitted() const;
    // An urgent synchronisation between two processes, or an urgent broadcast
    // send, is enabled.
    bool hasUrgentSync();
    // Time may pass: no location is urgent or committed and no urgent
    // synchronisation is enabled.
    bool mayDelay() { return !isUrgent() && !hasUrgentSync(); }
    // No process of the edges is now in a loop entry; false for no edges.
    bool bypassesLoopEntries(ConstEdgeArray edges) const;
    // Lets time pass; invariants are not applied.
    void delay() { zone.up(); }
    bool isUnbounded() const { return zone.isUnbounded(); }
    // Evaluates the current locations' invariants in process order and
    // answers false at the first that gives 0. CannotEvaluateExpression from
    // byte code passes through, leaving the state partly restricted: drop it.
    bool applyInvariants();
    // Same locations and integers.
    bool equalDiscrete(const SymbolicState& other) const;
    // Different unless equalDiscrete; then the federations' relation, refined
    // by the costs when a cost hook is set.
    dbm::relation_t relation(SymbolicState* other);

    // Writes the state in the wire format (wire_format.h), in the layout of
    // its System (System::getStateLayout), whatever configured the tables
    // since. The zone part lists the first zone of the federation, i
    // ascending then j ascending, leaving out the hidden clock "#tau": every
    // finite entry of the closed matrix (diagonal and lower bounds included),
    // or, when minimal is set, the entries of the minimal constraint graph of
    // the zone with "#tau" freed. An empty federation is written as the
    // single contradictory group 0, 0, 1 (x_0 - x_0 < 0), which reads back as
    // an empty zone.
    void writeTo(std::ostream& out, bool minimal) const;

    // The cost hook is process-wide; nullptr switches costs off and is the
    // reset for tests.
    static void setCostFunction(CostFunction function);
    // The hook's value, 0 without a hook.
    int32_t getCost();
    // The sum of the current locations' cost rates (wrapping); locations
    // without a rate add nothing.
    int32_t getCostRate();

    dbm::fed_t zone;
    IntVector integers;
    IntVector metas;
    int32_t mustStore = 0;
    int32_t traceIndex = -1;

private:
    explicit SymbolicState(System* owner);

    // Everything assign copies but the zone.
    void copyDiscrete(const SymbolicState& other);

    const uint32_t processCount;
    const std::unique_ptr<uint32_t[]> locationIds;
    System* const owner;
    Location* const locationBase;
};

// "( " then "process.location " per process, ")" and a line end; then the
// first zone with the clocks' names, the integers and the metas as
// name=value pairs, and a line end, all named by the state's System's layout.
// A debugging aid.
std::ostream& operator<<(std::ostream& out, const SymbolicState& state);
