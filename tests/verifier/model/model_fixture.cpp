#include "model_fixture.h"

#include <stdexcept>

#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/model/variable_info.h"

namespace fixture {

void resetModelTables() {
    clearClocks();
    integerInfoTable().clear();
    metaInfoTable().clear();
    clearChannels();
}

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

ClockConstraint clockConstraint(int32_t i, int32_t j, int32_t bound, bool strict) {
    return {constant(i), constant(j), constant(bound), strict, {i}, {j}, bound, bound};
}

ExpressionRef clockExpr(int32_t i, int32_t j, int32_t bound, bool strict) {
    return ExpressionRef(new ClockExpr(clockConstraint(i, j, bound, strict)));
}

ProcessBuilder::ProcessBuilder(LocationTable& table, int32_t processIndex, std::string name)
    : table(table), processIndex(processIndex), name(std::move(name)) {}

Location* ProcessBuilder::location(const std::string& name, bool committed, bool urgent) {
    const auto localIndex = static_cast<int32_t>(locations.size());
    Location* added = table.add(processIndex, localIndex, name, committed, urgent);
    if (added == nullptr) throw std::logic_error("the location table is full");
    added->setInvariant(constant(1), "");
    locations.push_back(added);
    return added;
}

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

base::Ref<Process> ProcessBuilder::build() {
    base::Ref<Process> process(new Process(static_cast<int32_t>(locations.size()), name));
    for (Location* location : locations) process->setLocation(location->localIndex, location);
    process->initialLocation = locations.at(0);
    process->setEdges(edges);
    process->index = processIndex;
    return process;
}

void synchronise(Edge* edge, int32_t syncValue) {
    const std::string text = channelOf(syncValue).name + (syncValue > 0 ? "!" : "?");
    edge->setSync(constant(syncValue), {syncValue}, text);
}

}  // namespace fixture
