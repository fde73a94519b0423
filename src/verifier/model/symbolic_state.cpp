/*
 * Implements the symbolic state and its life cycle through its System's state pool. create takes a
 * pooled state or builds one sized by the System's recorded layout; release gives it back; clone
 * and cloneDiscrete pair create with assign or copyDiscrete, because a pooled state keeps its old
 * contents. A location is found by adding the process's stored id to the base of the System's
 * location table. Hashing and discrete equality both skip the metas. A file-level cost hook,
 * shared by every state, refines the zone relation.
 */
#include "verifier/model/symbolic_state.h"

#include <ostream>

#include "base/hash.h"
#include "base/scratch_array.h"
#include "base/words.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/process.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"
#include "verifier/model/wrapping.h"

namespace {

// Constant-initialised: no start-up order to mind.
SymbolicState::CostFunction costHook = nullptr;

}  // namespace

// The process-wide tables may belong to another configuration by now (or
// to none): a state is made to its own System's layout.
SymbolicState::SymbolicState(System* owner)
    : zone(static_cast<uint32_t>(owner->getStateLayout().clocks.size())),
      integers(owner->getStateLayout().integers.size()),
      metas(owner->getStateLayout().metas.size()),
      processCount(owner->getProcessCount()),
      locationIds(std::make_unique<uint32_t[]>(processCount)),
      owner(owner),
      locationBase(owner->getLocations().data()) {
    // Only the hidden metas get their initial values here; getInitialState later initialises the
    // full integer and meta tables itself.
    metas.initialiseHidden(owner->getStateLayout().metas);
}

// The lambda runs only when the pool is empty, so a state taken from the pool comes back with
// whatever it last held.
SymbolicState* SymbolicState::create(System* system) {
    return system->getStatePool().take([system] { return new SymbolicState(system); });
}

// The pool reserved room beyond every state it made (8 slots once the first is made, 2·made+8
// later), so this push does not allocate.
void SymbolicState::release() noexcept {
    owner->getStatePool().giveBack(this);
}

// Returning early on self-assignment keeps copyDiscrete from copying words onto themselves.
SymbolicState* SymbolicState::assign(const SymbolicState& other) {
    if (&other == this) return this;
    zone = other.zone;
    copyDiscrete(other);
    return this;
}

SymbolicState* SymbolicState::clone() const {
    // assign overwrites both the zone and the discrete part, so the stale contents of a pooled
    // state do not leak into the clone.
    return create(owner)->assign(*this);
}

SymbolicState* SymbolicState::cloneDiscrete() const {
    SymbolicState* copy = create(owner);
    // The zone is left as the pooled state held it; stepBack, for example, sets it right after.
    copy->copyDiscrete(*this);
    return copy;
}

void SymbolicState::copyDiscrete(const SymbolicState& other) {
    // Copies this state's processCount words, so other must have at least as many processes, which
    // holds for states of one System.
    setLocationIds(other.locationIds.get());
    integers.assign(other.integers);
    metas.assign(other.metas);
    traceIndex = other.traceIndex;
    mustStore = other.mustStore;
}

bool SymbolicState::constrain(const dbm::clock_constraint_t* constraints, int32_t count) {
    return zone.constrainAll(constraints, static_cast<uint32_t>(count));
}

void SymbolicState::resetClock(int32_t clock, int32_t value) {
    zone.resetClock(static_cast<uint32_t>(clock), value);
}

void SymbolicState::setLocationIds(const uint32_t* ids) {
    base::copyWords(locationIds.get(), ids, processCount);
}

uint32_t SymbolicState::hashDiscrete() const {
    // Location ids are hashed first and seed the integer hash; metas are left out, matching
    // equalDiscrete, so states that differ only in metas hash alike.
    const uint32_t locationHash = base::hashWords(locationIds.get(), processCount, 0);
    return base::hashWords(integers.data(), integers.size(), locationHash);
}

bool SymbolicState::isUrgent() const {
    for (uint32_t p = 0; p < processCount; ++p) {
        const Location* current = location(static_cast<int32_t>(p));
        // A committed location counts as urgent too; the loop stops at the first process that has
        // either.
        if (current->urgent || current->committed) return true;
    }
    return false;
}

bool SymbolicState::isCommitted() const {
    for (uint32_t p = 0; p < processCount; ++p) {
        if (location(static_cast<int32_t>(p))->committed) return true;
    }
    return false;
}

bool SymbolicState::hasUrgentSync() {
    // With urgentChannelCount at 0 no guard or sync is evaluated.
    if (urgentChannelCount() == 0) return false;

    // The locations of the processes that can synchronise on an urgent
    // channel, in process order.
    base::ScratchArray<const Location*, 32> candidates(processCount);
    uint32_t candidateCount = 0;
    for (uint32_t p = 0; p < processCount; ++p) {
        const Location* current = location(static_cast<int32_t>(p));
        for (const base::Ref<Edge>& send : current->urgentBroadcastEdges) {
            // One enabled urgent broadcast send is enough on its own, without a partner.
            if (send->evaluateGuard(this)) return true;
        }
        // Only locations whose urgent mask has some bit set take part in the pairing below.
        if (current->urgentMask.any()) candidates[candidateCount++] = current;
    }

    for (uint32_t a = 0; a < candidateCount; ++a) {
        // Each unordered pair is tried once (a < b), so a process never pairs with itself.
        for (uint32_t b = a + 1; b < candidateCount; ++b) {
            const Location* first = candidates[a];
            const Location* second = candidates[b];
            // Pairs whose masks do not match are skipped before any edge is evaluated.
            if (!first->urgentMask.matches(second->urgentMask)) continue;
            for (const base::Ref<Edge>& e1 : first->urgentChannelEdges) {
                const int32_t x = e1->getSync()->evaluate(this);
                // A false guard on e1 skips every e2 for it.
                if (!e1->evaluateGuard(this)) continue;
                for (const base::Ref<Edge>& e2 : second->urgentChannelEdges) {
                    const int32_t y = e2->getSync()->evaluate(this);
                    // The two sync values must sum to 0 with wrapping: 7 and -7 enable the pair, 7
                    // and 7 do not; e2's guard runs only once the sum is 0.
                    if (wrappingAdd(x, y) == 0 && e2->evaluateGuard(this)) return true;
                }
            }
        }
    }
    return false;
}

bool SymbolicState::bypassesLoopEntries(ConstEdgeArray edges) const {
    // A null array or an empty, null-terminated list answers false.
    if (edges.get() == nullptr || edges[0] == nullptr) return false;
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) {
        if (location((*edge)->getProcess()->index)->loopEntry) return false;
    }
    return true;
}

bool SymbolicState::applyInvariants() {
    for (uint32_t p = 0; p < processCount; ++p) {
        const ExpressionRef& invariant = location(static_cast<int32_t>(p))->getInvariant();
        // Locations without an invariant are skipped; once one gives 0, later invariants are not
        // evaluated.
        if (invariant && invariant->evaluate(this) == 0) return false;
    }
    return true;
}

bool SymbolicState::equalDiscrete(const SymbolicState& other) const {
    return base::equalWords(locationIds.get(), other.locationIds.get(), processCount) &&
           integers.equals(other.integers);
}

dbm::relation_t SymbolicState::relation(SymbolicState* other) {
    // States with different locations or integers are Different, whatever their zones.
    if (!equalDiscrete(*other)) return dbm::Different;
    const dbm::relation_t zones = zone.relation(other->zone);
    // Any value ordered above Equal is treated as an internal error.
    if (zones > dbm::Equal) throw Bug("Strange result from relation");
    if (costHook == nullptr) return zones;

    switch (zones) {
        case dbm::Superset: {
            // This zone includes the other's; Superset holds only if this one costs no more: costs
            // 3 here and 5 there give Superset, 6 and 5 give Different.
            const int32_t otherCost = other->getCost();
            return otherCost >= getCost() ? dbm::Superset : dbm::Different;
        }
        case dbm::Subset: {
            const int32_t cost = getCost();
            return cost >= other->getCost() ? dbm::Subset : dbm::Different;
        }
        case dbm::Equal: {
            // Equal zones are ordered by cost: cost 4 here against 2 there gives Subset, as the
            // other state is cheaper.
            const int32_t cost = getCost();
            const int32_t otherCost = other->getCost();
            if (cost > otherCost) return dbm::Subset;
            if (cost < otherCost) return dbm::Superset;
            return dbm::Equal;
        }
        default:
            return dbm::Different;
    }
}

void SymbolicState::setCostFunction(CostFunction function) {
    // The hook is shared by every state of the process, whichever System made it.
    costHook = function;
}

int32_t SymbolicState::getCost() {
    return costHook == nullptr ? 0 : costHook(this);
}

int32_t SymbolicState::getCostRate() {
    int32_t sum = 0;
    for (uint32_t p = 0; p < processCount; ++p) {
        const ExpressionRef& rate = location(static_cast<int32_t>(p))->getCostRate();
        // E.g. rates 2 and 3 give 5; at the 32-bit limit the sum wraps rather than overflowing.
        if (rate) sum = wrappingAdd(sum, rate->evaluate(this));
    }
    return sum;
}

std::ostream& operator<<(std::ostream& out, const SymbolicState& state) {
    // The names come from the state's own System layout, not from the process-wide tables.
    const System::StateLayout& layout = state.getSystem()->getStateLayout();
    const auto& processes = state.getSystem()->getProcesses();
    out << "( ";
    for (uint32_t p = 0; p < state.getProcessCount(); ++p) {
        out << processes[p]->getName() << "." << state.location(static_cast<int32_t>(p))->name
            << " ";
    }
    out << ")\n";
    if (state.zone.isEmpty()) {
        out << "empty";
    } else {
        // Only the first zone of the federation is printed.
        printZone(out, layout.clocks, state.zone.firstZone().matrix(), state.zone.getDimension());
    }
    out << " ";
    state.integers.print(layout.integers, out);
    out << " ";
    state.metas.print(layout.metas, out);
    return out << "\n";
}
