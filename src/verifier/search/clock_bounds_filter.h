// ClockBoundsFilter: the common part of the stages that abstract zones by
// the clock bounds of the model and the property (active-clock reduction and
// the extrapolation filters), over owned transition pairs.
//
// "verifier:SYSTEM" sets the System (counted), "verifier:EXPRESSION_INFO"
// copies the property's ExtrapolationInfo; other keys are ignored. A derived
// start calls startTables first, which requires the System and sets
// clockCount to the size of the clock table (at least 1).
//
// The bounds of a location are its contributions, in this order: the
// property's info, a fresh info of the location (its invariant), and a fresh
// info of each outgoing edge in edge order (clock guard and update). Bounds
// then spread backwards within each process: propagate repeats passes over
// the process's edges, in edge order, until a whole pass changes nothing;
// the step carries the bounds of an edge's target to its source for every
// clock the edge does not reset on every run (Edge's reset clocks).
//
// Abstraction only widens a zone, yet closing the wider zone can need a
// bound beyond the zone library's range: the filters that abstract then let
// dbm::BoundOutOfRange through, the state going back to the pool, and the
// query that runs them ends with the evaluation error a guard beyond the
// range gives (model_checker.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/ref.h"
#include "dbm/bound.h"
#include "dbm/extrapolation.h"
#include "verifier/model/edge.h"
#include "verifier/model/location.h"
#include "verifier/model/process.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"
#include "verifier/search/extrapolation_info.h"

class ClockBoundsFilter : public pipeline::AbstractFilter<TransitionPair, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;

protected:
    // Throws Bug without a System.
    void startTables();

    // A bound as the zone library's constant arrays take it: beyond its
    // infinity, a constant is infinity.
    static int32_t zoneConstant(int32_t bound) { return std::min(bound, dbm::infinityValue); }

    // use(const Location&, const ExtrapolationInfo&) for each contribution of
    // each location of the process, location by location.
    template <typename Use>
    void forEachContribution(const Process& process, Use use) const {
        for (int32_t l = 0; l < process.getLocationCount(); ++l) {
            Location* location = process.getLocation(l);
            use(*location, info);
            ExtrapolationInfo invariant;
            location->accept(&invariant);
            use(*location, invariant);
            for (const base::Ref<Edge>& edge : process.getOutgoing(l)) {
                ExtrapolationInfo guard;
                edge->accept(&guard);
                use(*location, guard);
            }
        }
    }

    // step(const Edge&) answers whether it changed anything.
    template <typename Step>
    static void propagate(const Process& process, Step step) {
        bool changed = true;
        while (changed) {
            changed = false;
            for (const base::Ref<Edge>& edge : process.getEdges()) changed |= step(*edge);
        }
    }

    base::Ref<System> system;
    ExtrapolationInfo info;
    int32_t clockCount = 1;
};
