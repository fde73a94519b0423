// Shared test fixture of the compiled model: builds processes, locations,
// edges and channels by hand, without the compiler, and offers a recording
// PublicState. Tests of later parts of the verifier reuse it (compile
// model_fixture.cpp into their test program).
//
//   ModelTablesTest   a test base that empties the process-wide clock,
//                     variable and channel tables and removes the cost hook
//                     before and after each test
//   RecordingState    a PublicState over plain arrays that records what an
//                     evaluation asks of the zone instead of keeping one
//   constant, clockExpr, clockConstraint   expression shorthands
//   ProcessBuilder    adds a process's locations to a LocationTable and makes
//                     its edges (true guards, no synchronisation, no update)
//   synchronise       makes an edge send (+id) or receive (-id) on a channel
//   effect            a trivial expression that runs a function on the
//                     state: integer guards, invariants and updates
//   SystemBuilder     a System with its processes, each made by a
//                     ProcessBuilder over the system's location table
//   SmallModel        a ready two-process system (below)
//   zoneOf            a federation of one zone given by its constraints
//   diagonal          a zone over SmallModel's clocks where x = y
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "dbm/fed.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/edge.h"
#include "verifier/model/location_table.h"
#include "verifier/model/process.h"
#include "verifier/model/public_state.h"
#include "verifier/model/system.h"

namespace fixture {

void resetModelTables();

class ModelTablesTest : public ::testing::Test {
protected:
    void SetUp() override { resetModelTables(); }
    void TearDown() override { resetModelTables(); }
};

class RecordingState : public PublicState {
public:
    explicit RecordingState(int32_t integerCount = 0, int32_t metaCount = 0)
        : integers(integerCount, 0), metas(metaCount, 0) {}

    int32_t* getIntegers() override { return integers.data(); }
    int32_t* getMetas() override { return metas.data(); }
    // Records the constraints of one call and answers zoneAnswer.
    bool constrain(const dbm::clock_constraint_t* constraints, int32_t count) override;
    void resetClock(int32_t clock, int32_t value) override { resets.emplace_back(clock, value); }
    Location* getLocation(int32_t process) override { return locations[process]; }
    SymbolicState* getSymbolicState() override { return nullptr; }
    int32_t getTraceIndex() override { return traceIndex; }

    std::vector<int32_t> integers;
    std::vector<int32_t> metas;
    std::vector<Location*> locations;
    int32_t traceIndex = -1;
    bool zoneAnswer = true;
    // One entry per constrain call, with the constraints of that call as
    // {i, j, raw bound}.
    using Constraint = std::tuple<uint32_t, uint32_t, dbm::raw_bound_t>;
    std::vector<std::vector<Constraint>> constrained;
    std::vector<std::pair<int32_t, int32_t>> resets;
};

ExpressionRef constant(int32_t value);
// x_i - x_j < bound (strict) or <= bound, over constants; the bound's range is
// the bound alone, and clock 0 (the reference clock) has an empty clock set.
ClockConstraint clockConstraint(int32_t i, int32_t j, int32_t bound, bool strict);
ExpressionRef clockExpr(int32_t i, int32_t j, int32_t bound, bool strict);

class ProcessBuilder {
public:
    // The process will have the given index in its system.
    ProcessBuilder(LocationTable& table, int32_t processIndex, std::string name);

    // The next location, with the invariant true; the first one is initial.
    Location* location(const std::string& name, bool committed = false, bool urgent = false);
    // The next edge between two local indices: guard and clock guard true,
    // sync 0 ("tau"), no update.
    Edge* edge(int32_t source, int32_t target);
    // The process with its locations, edges, initial location and index.
    base::Ref<Process> build();

private:
    LocationTable& table;
    const int32_t processIndex;
    const std::string name;
    std::vector<Location*> locations;
    std::vector<base::Ref<Edge>> edges;
};

// The edge's sync becomes the constant value, with that single sync value and
// the text "name!" or "name?". Answers the edge.
Edge* synchronise(Edge* edge, int32_t syncValue);

ExpressionRef effect(std::function<int32_t(PublicState*)> run);

class SystemBuilder {
public:
    explicit SystemBuilder(uint32_t locationCount);

    // The builder of the next process; it stays valid until build.
    ProcessBuilder& process(const std::string& name);
    // For updates, priorities and the depth counter before build.
    System& system() { return *made; }
    // Adds the processes in order and analyses them: call it after the
    // channels are added.
    base::Ref<System> build();

private:
    base::Ref<System> made;
    std::deque<ProcessBuilder> processes;
};

// Two processes over the clocks t(0), x, y, the integers i in [0, 5]
// (initially 1) and j in [-10, 10] (0), the metas m in [0, 100] (7) and
// #hidden in [0, 100] (3), a binary channel c (id 1) and an urgent binary
// channel u (id 2):
//
//   P: p0 {x <= 5} --send: x >= 2, c!, x := 0, i := i + 1--> p1 (committed)
//      p1 --tau--> p2 (urgent) --urgentSend: i > 1, u!--> p0
//   Q: q0 {y <= 10} --receive: c?, y := 0--> q1 --urgentReceive: u?--> q0
//
// Guards are true unless given; the analysis marks p0 and q0 loop entries.
// Build it on empty tables (ModelTablesTest). beforeAnalysis runs on the
// System just before its analysis, for what must come first (the depth
// counter).
struct SmallModel {
    static constexpr int32_t x = 1;
    static constexpr int32_t y = 2;
    static constexpr int32_t i = 0;  // integer slots
    static constexpr int32_t j = 1;
    static constexpr int32_t m = 0;  // meta slots
    static constexpr int32_t hidden = 1;

    explicit SmallModel(const std::function<void(System&)>& beforeAnalysis = nullptr);

    base::Ref<System> system;
    Location* p0;
    Location* p1;
    Location* p2;
    Location* q0;
    Location* q1;
    Edge* send;
    Edge* tau;
    Edge* urgentSend;
    Edge* receive;
    Edge* urgentReceive;
};

// The zone where every clock is >= 0, restricted by the constraints.
dbm::fed_t zoneOf(uint32_t dimension, const std::vector<dbm::clock_constraint_t>& constraints);

// SmallModel's clocks with x = y, both within [low, high].
dbm::fed_t diagonal(int32_t low, int32_t high);

}  // namespace fixture
