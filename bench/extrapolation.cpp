// Cost of difference constraints over wide bound ranges: a model whose guard
// x - y <= n lets n range over [0, width] gets one difference constraint per
// value of the range (and its complement at 0). For growing widths, prints
// the number of constraints, the time the extrapolation stage takes to
// collect them in start, and the time of one put of a state whose x - y
// spans [0, 2] and of one whose x - y spans [0, 50].
//
// With two arguments, width and count, it only starts the stage for that
// width and puts count states spanning [0, 50]: a fixed amount of work to
// time from outside.
//
// The model: P: A {y <= 5} -[y >= 2, y := 0]-> A, A -[x - y <= n]-> C.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/ref.h"
#include "dbm/bound.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/edge.h"
#include "verifier/model/process.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/extrapolation_info.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t x = 1;
constexpr int32_t y = 2;

class ResetY final : public TrivialExpression {
public:
    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override {
        state->resetClock(y, 0);
        return 0;
    }
};

ExpressionRef constant(int32_t value) {
    return ExpressionRef(new Constant(value));
}

// x_i - x_j <= bound, the bound ranging over [low, high].
ExpressionRef clockBound(int32_t i, int32_t j, int32_t low, int32_t high) {
    const auto clocksOf = [](int32_t clock) {
        return clock == 0 ? std::set<int32_t>{} : std::set<int32_t>{clock};
    };
    return ExpressionRef(new ClockExpr(
        {constant(i), constant(j), constant(high), false, clocksOf(i), clocksOf(j), low, high}));
}

base::Ref<System> buildModel(int32_t width) {
    base::Ref<System> system(new System(2));
    Location* a = system->getLocations().add(0, 0, "A", false, false);
    Location* c = system->getLocations().add(0, 1, "C", false, false);
    a->setInvariant(clockBound(y, 0, 5, 5), "y <= 5");
    c->setInvariant(constant(1), "");
    base::Ref<Edge> loop(new Edge());
    loop->source = a;
    loop->target = a;
    loop->setGuard(constant(1), clockBound(0, y, -2, -2), "y >= 2");
    loop->setSync(constant(0), {}, "tau");
    loop->setUpdate(ExpressionRef(new ResetY()), "y := 0");
    loop->setResetClocks({}, {y});
    base::Ref<Edge> leave(new Edge());
    leave->source = a;
    leave->target = c;
    leave->number = 1;
    leave->setGuard(constant(1), clockBound(x, y, 0, width), "x - y <= n");
    leave->setSync(constant(0), {}, "tau");
    base::Ref<Process> process(new Process(2, "P"));
    process->setLocation(0, a);
    process->setLocation(1, c);
    process->initialLocation = a;
    process->setEdges({loop, leave});
    system->addProcess(process);
    system->analyse();
    return system;
}

class Release : public pipeline::Sink<TransitionPair> {
public:
    bool put(TransitionPair* pair) override {
        pair->first->release();
        return true;
    }
};

// y in [0, 5] and x - y in [0, spread].
dbm::fed_t zoneWithSpread(int32_t spread) {
    dbm::fed_t zone(3);
    zone.setInit();
    const dbm::clock_constraint_t bounds[] = {
        {y, 0, dbm::lessEqual(5)}, {x, y, dbm::lessEqual(spread)}, {y, x, dbm::lessEqual(0)}};
    zone.constrainAll(bounds, 3);
    return zone;
}

void put(ExtrapolationFilter& filter, System* system, const dbm::fed_t& zone) {
    SymbolicState* state = system->getInitialState();
    state->zone = zone;
    TransitionPair pair(state, ConstEdgeArray::empty);
    filter.put(&pair);
}

// Microseconds per put, over at most a second or 10000 puts.
double microsecondsPerPut(ExtrapolationFilter& filter, System* system, int32_t spread) {
    const dbm::fed_t zone = zoneWithSpread(spread);
    const auto begin = Clock::now();
    long puts = 0;
    while (puts < 10000 && Clock::now() - begin < std::chrono::seconds(1)) {
        put(filter, system, zone);
        ++puts;
    }
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - begin;
    return elapsed.count() / static_cast<double>(puts);
}

// The stage started on the model of that width, into sink.
class Stage {
public:
    explicit Stage(int32_t width) : system(buildModel(width)) {
        filter.connect(&sink);
        filter.setProperty(pipeline::keys::system, system.get());
        filter.setProperty(pipeline::keys::expressionInfo, &property);
    }

    base::Ref<System> system;
    ExtrapolationFilter filter;

private:
    Release sink;
    ExtrapolationInfo property;
};

}  // namespace

int main(int argc, char** argv) {
    for (const char* clock : {"t(0)", "x", "y"}) addClock(clock);
    if (argc == 3) {
        Stage stage(std::atoi(argv[1]));
        stage.filter.start();
        const dbm::fed_t zone = zoneWithSpread(50);
        for (int32_t k = std::atoi(argv[2]); k > 0; --k)
            put(stage.filter, stage.system.get(), zone);
        return 0;
    }
    std::printf("%10s %12s %12s %16s %16s\n", "width", "constraints", "start ms", "put [0,2] us",
                "put [0,50] us");
    for (const int32_t width : {10, 100, 1000, 10000, 100000, 1000000}) {
        Stage stage(width);
        const auto begin = Clock::now();
        stage.filter.start();
        const std::chrono::duration<double, std::milli> started = Clock::now() - begin;
        ExtrapolationInfo model;
        stage.system->accept(&model);
        std::printf("%10d %12u %12.1f %16.1f %16.1f\n", width, model.differenceConstraintCount(),
                    started.count(), microsecondsPerPut(stage.filter, stage.system.get(), 2),
                    microsecondsPerPut(stage.filter, stage.system.get(), 50));
    }
    return 0;
}
