// Edge: one compiled edge of one process, counted.
//
// The compiler gives every edge a guard, a clock guard and a sync (the
// constant true clock guard when the guard has no clock constraints; the
// constant 0 sync, no sync values and the text "tau" without
// synchronisation); only the update may be null. The guard is the whole
// guard as byte code: non-zero when its integer conditions hold and the zone
// meets its clock constraints, which it only tests. The clock guard restricts
// the zone by those constraints. The sync evaluates to +id (send), -id
// (receive) or 0; its sync values are every value it can take, ascending.
// The reset clocks are the clocks the update writes on every run (clocks it
// writes only on some paths are not reset clocks: active-clock reduction
// relies on that). The written variables are kept for completeness; nothing
// reads them.
//
// The source, target, number (the template edge's index, from 0, shared by
// the copies its selections make) and controllable flag are set directly;
// the process is set by the process analysis. Read-only after that.
//
// evaluateGuard leaves the state unchanged; evaluateClockGuard restricts its
// zone. Both answer whether the value is non-zero, let
// CannotEvaluateExpression pass and end the process on any other exception.
// write prints "process-index edge-number+1\n" (edges are 1-based for the
// client) without flushing.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

#include "base/object.h"
#include "verifier/model/expression.h"
#include "verifier/model/model_element.h"

class Location;
class Process;
class PublicState;

class Edge : public base::Object, public ModelElement {
public:
    Edge() = default;

    void setGuard(ExpressionRef guard, ExpressionRef clockGuard, std::string text);
    void setSync(ExpressionRef sync, std::set<int32_t> values, std::string text);
    void setUpdate(ExpressionRef update, std::string text);
    // Keeps the written clocks; the read set is not kept.
    void setResetClocks(const std::set<int32_t>& read, std::set<int32_t> written);
    // Keeps the written integer slots; the read set is not kept.
    void setWrittenVariables(const std::set<int32_t>& read, std::set<int32_t> written);
    void setProcess(Process* process) { this->process = process; }

    Process* getProcess() const { return process; }
    const ExpressionRef& getGuard() const { return guard; }
    const ExpressionRef& getClockGuard() const { return clockGuard; }
    const ExpressionRef& getSync() const { return sync; }
    const ExpressionRef& getUpdate() const { return update; }
    const std::set<int32_t>& getSyncValues() const { return syncValues; }
    const std::set<int32_t>& getResetClocks() const { return resetClocks; }
    const std::set<int32_t>& getWrittenVariables() const { return writtenVariables; }
    const std::string& getGuardText() const { return guardText; }
    const std::string& getSyncText() const { return syncText; }
    const std::string& getUpdateText() const { return updateText; }

    bool evaluateGuard(PublicState* state) const;
    bool evaluateClockGuard(PublicState* state) const;

    void accept(ModelVisitor* visitor) override;
    // Needs the process set by the analysis.
    void write(std::ostream& out) const;
    // tabs tabs, "P.source->P.target { ", tabs tabs, "guard, sync, update }";
    // needs the process too.
    void dump(std::ostream& out, int32_t tabs) const;
    // Always throws Bug: edges are written with write or dump.
    [[noreturn]] void print() const;

    Location* source = nullptr;
    Location* target = nullptr;
    int32_t number = 0;
    bool controllable = false;

private:
    std::string guardText;
    std::string syncText;
    std::string updateText;
    Process* process = nullptr;
    ExpressionRef sync;
    ExpressionRef clockGuard;
    ExpressionRef guard;
    ExpressionRef update;
    std::set<int32_t> syncValues;
    std::set<int32_t> resetClocks;
    std::set<int32_t> writtenVariables;
};
