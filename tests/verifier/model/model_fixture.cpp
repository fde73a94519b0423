/*
 * Builders and helpers that assemble small timed-automaton models for tests. ProcessBuilder adds
 * locations to a shared location table and edges with a true guard and a tau sync. SystemBuilder
 * owns a System, hands each ProcessBuilder that system's location table and a process index, and
 * on build adds the processes and then analyses the system. SmallModel first registers clocks,
 * integers, meta variables and two channels in global tables, then builds processes P and Q that
 * talk over a plain channel and an urgent one. resetModelTables empties those global tables again.
 */
#include "model_fixture.h"

#include <set>
#include <stdexcept>

#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable_info.h"

namespace fixture {

// Clears every global table that SmallModel fills, plus the cost function, so later models start
// with no leftover clocks, variables or channels.
void resetModelTables() {
    clearClocks();
    integerInfoTable().clear();
    metaInfoTable().clear();
    clearChannels();
    SymbolicState::setCostFunction(nullptr);
}

// Each call appends one vector of (i, j, bound) triples, so a test can check how often constrain
// ran and with what; the answer is the fixed zoneAnswer, not derived from the constraints.
bool RecordingState::constrain(const dbm::clock_constraint_t* constraints, int32_t count) {
    std::vector<Constraint>& call = constrained.emplace_back();
    for (int32_t k = 0; k < count; ++k) {
        call.emplace_back(constraints[k].i, constraints[k].j, constraints[k].bound);
    }
    return zoneAnswer;
}

ExpressionRef constant(int32_t value) {
    return ExpressionRef(new Constant(value));
}

// For clockConstraint(1, 0, 5, false) the clock sets are {1} and {}, and bound 5 fills both
// trailing fields.
ClockConstraint clockConstraint(int32_t i, int32_t j, int32_t bound, bool strict) {
    // The compiler gives the reference clock an empty clock set.
    const auto clocksOf = [](int32_t clock) {
        return clock == 0 ? std::set<int32_t>{} : std::set<int32_t>{clock};
    };
    return {constant(i), constant(j), constant(bound), strict,
            clocksOf(i), clocksOf(j), bound,           bound};
}

ExpressionRef clockExpr(int32_t i, int32_t j, int32_t bound, bool strict) {
    return ExpressionRef(new ClockExpr(clockConstraint(i, j, bound, strict)));
}

ProcessBuilder::ProcessBuilder(LocationTable& table, int32_t processIndex, std::string name)
    : table(table), processIndex(processIndex), name(std::move(name)) {}

// The local index is the number of locations this builder already added, so the first is 0. A full
// table becomes a logic_error instead of a null pointer, and the default invariant is constant 1
// with empty text.
Location* ProcessBuilder::location(const std::string& name, bool committed, bool urgent) {
    const auto localIndex = static_cast<int32_t>(locations.size());
    Location* added = table.add(processIndex, localIndex, name, committed, urgent);
    if (added == nullptr) throw std::logic_error("the location table is full");
    added->setInvariant(constant(1), "");
    locations.push_back(added);
    return added;
}

// Source and target are local indices, so at() throws for one not yet added. The edge number is
// its position within this process, and the defaults are guard constant 1 and sync constant 0 with
// no channels.
Edge* ProcessBuilder::edge(int32_t source, int32_t target) {
    base::Ref<Edge> made(new Edge());
    made->source = locations.at(source);
    made->target = locations.at(target);
    made->number = static_cast<int32_t>(edges.size());
    made->setGuard(constant(1), constant(1), "");
    made->setSync(constant(0), {}, "tau");
    edges.push_back(made);
    return made.get();
}

// Location 0 is always the initial one, so a process with no locations makes at(0) throw.
base::Ref<Process> ProcessBuilder::build() {
    base::Ref<Process> process(new Process(static_cast<int32_t>(locations.size()), name));
    for (Location* location : locations) process->setLocation(location->localIndex, location);
    process->initialLocation = locations.at(0);
    process->setEdges(edges);
    process->index = processIndex;
    return process;
}

// A positive value sends and a negative one receives, so -c on channel c gives "c?"; the channel
// must already exist for channelOf.
Edge* synchronise(Edge* edge, int32_t syncValue) {
    const std::string text = channelOf(syncValue).name + (syncValue > 0 ? "!" : "?");
    edge->setSync(constant(syncValue), {syncValue}, text);
    return edge;
}

namespace {

// Wraps a callback as an expression so a guard or update can run test code; accept visits nothing.
class Effect final : public TrivialExpression {
public:
    explicit Effect(std::function<int32_t(PublicState*)> run) : run(std::move(run)) {}
    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override { return run(state); }

private:
    const std::function<int32_t(PublicState*)> run;
};

}  // namespace

ExpressionRef effect(std::function<int32_t(PublicState*)> run) {
    return ExpressionRef(new Effect(std::move(run)));
}

// locationCount fixes the capacity of the location table that every process of this system shares.
SystemBuilder::SystemBuilder(uint32_t locationCount) : made(new System(locationCount)) {}

ProcessBuilder& SystemBuilder::process(const std::string& name) {
    const auto index = static_cast<int32_t>(processes.size());
    return processes.emplace_back(made->getLocations(), index, name);
}

// Processes are added in creation order, and analyse runs only after all of them are in.
base::Ref<System> SystemBuilder::build() {
    for (ProcessBuilder& process : processes) made->addProcess(process.build());
    made->analyse();
    return made;
}

SmallModel::SmallModel(const std::function<void(System&)>& beforeAnalysis) {
    for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
    integerInfoTable().add("i", 0, 5, 1);
    integerInfoTable().add("j", -10, 10, 0);
    metaInfoTable().add("m", 0, 100, 7);
    metaInfoTable().add("#hidden", 0, 100, 3);
    const int32_t c = addChannel(false, false, "c", 0);
    const int32_t u = addChannel(true, false, "u", 0);

    // Capacity 5 is exactly P's three locations plus Q's two, so one more would throw.
    SystemBuilder builder(5);
    ProcessBuilder& processP = builder.process("P");
    p0 = processP.location("p0");
    p1 = processP.location("p1", true);
    p2 = processP.location("p2", false, true);
    p0->setInvariant(clockExpr(x, 0, 5, false), "x <= 5");
    send = processP.edge(0, 1);
    // clockExpr(0, x, -2) encodes 0 - x <= -2, which is x >= 2.
    send->setGuard(constant(1), clockExpr(0, x, -2, false), "x >= 2");
    synchronise(send, c);
    send->setUpdate(effect([](PublicState* state) {
                        state->resetClock(x, 0);
                        ++state->getIntegers()[i];
                        return 0;
                    }),
                    "x := 0, i := i + 1");
    tau = processP.edge(1, 2);
    urgentSend = processP.edge(2, 0);
    urgentSend->setGuard(effect([](PublicState* state) { return state->getIntegers()[i] > 1; }),
                         constant(1), "i > 1");
    synchronise(urgentSend, u);

    ProcessBuilder& processQ = builder.process("Q");
    q0 = processQ.location("q0");
    q1 = processQ.location("q1");
    q0->setInvariant(clockExpr(y, 0, 10, false), "y <= 10");
    receive = processQ.edge(0, 1);
    synchronise(receive, -c);
    receive->setUpdate(effect([](PublicState* state) {
                           state->resetClock(y, 0);
                           return 0;
                       }),
                       "y := 0");
    urgentReceive = processQ.edge(1, 0);
    synchronise(urgentReceive, -u);
    // Runs once all locations and edges exist but before the processes are added and analysed, so
    // a test can change the system first.
    if (beforeAnalysis) beforeAnalysis(builder.system());
    system = builder.build();
}

// Starts from setInit and then intersects the zone with every given constraint.
dbm::fed_t zoneOf(uint32_t dimension, const std::vector<dbm::clock_constraint_t>& constraints) {
    dbm::fed_t zone(dimension);
    zone.setInit();
    zone.constrainAll(constraints.data(), static_cast<uint32_t>(constraints.size()));
    return zone;
}

// Dimension 3 covers the reference clock, x and y. Delaying from zero keeps y equal to x, so
// diagonal(2, 5) is the segment 2 <= x = y <= 5.
dbm::fed_t diagonal(int32_t low, int32_t high) {
    dbm::fed_t zone(3);
    zone.setZero();
    zone.up();
    const dbm::clock_constraint_t bounds[] = {{SmallModel::x, 0, dbm::lessEqual(high)},
                                              {0, SmallModel::x, dbm::lessEqual(-low)}};
    zone.constrainAll(bounds, 2);
    return zone;
}

}  // namespace fixture
