// Times the one-step stages of every search: the initial state of a
// hand-built model goes through the transition, copy, successor and delay
// filters a million times; prints the transitions that come out per second.
//
// The model: a controller with clock t and four workers with clocks x1..x4.
// From the initial state: each worker's internal step (x >= 0, x := 0), the
// controller's tick (t >= 0), each worker's request to the controller (a
// binary synchronisation) and the controller's broadcast that all workers
// receive: ten transitions, all enabled in the zone.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ref.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/edge.h"
#include "verifier/model/process.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace {

// Number of worker processes; buildModel gives each one its own clock and two locations.
constexpr int32_t workers = 4;
// Number of times the initial state is pushed through the stages.
constexpr long rounds = 1000000;

// Update expression that sets one clock back to 0 when evaluated; accept visits nothing.
class ResetClock final : public TrivialExpression {
public:
    explicit ResetClock(int32_t clock) : clock(clock) {}
    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override {
        state->resetClock(clock, 0);
        return 0;
    }

private:
    const int32_t clock;
};

ExpressionRef constant(int32_t value) {
    return ExpressionRef(new Constant(value));
}

// x_i - x_j <= bound.
ExpressionRef clockBound(int32_t i, int32_t j, int32_t bound) {
    // The bound is both the low and the high end of the range, so the constraint is fixed:
    // clockBound(0, x, -1) reads 0 - x <= -1, that is x >= 1.
    return ExpressionRef(
        new ClockExpr({constant(i), constant(j), constant(bound), false, {i}, {j}, bound, bound}));
}

// Builds processes over the system's location table.
class Builder {
public:
    // index is the process index that every location of this builder is added under.
    Builder(System& system, int32_t index, std::string name)
        : system(system), index(index), name(std::move(name)) {}

    Location* location(const std::string& locationName, ExpressionRef invariant) {
        // The local index is the number of locations made so far, so the first location gets 0 and
        // becomes the initial one in build.
        Location* made = system.getLocations().add(index, static_cast<int32_t>(locations.size()),
                                                   locationName, false, false);
        made->setInvariant(std::move(invariant), "");
        locations.push_back(made);
        return made;
    }

    // source and target are local indices of locations already made; sync is 0 for none, positive
    // on the sending edge and negative on the receiving one, as buildModel uses them; resetClock 0
    // means no reset.
    void edge(int32_t source, int32_t target, ExpressionRef clockGuard, int32_t sync,
              int32_t resetClock) {
        base::Ref<Edge> made(new Edge());
        made->source = locations[source];
        made->target = locations[target];
        // Edges are numbered in the order they are added.
        made->number = static_cast<int32_t>(edges.size());
        made->setGuard(constant(1), std::move(clockGuard), "");
        made->setSync(constant(sync), sync == 0 ? std::set<int32_t>{} : std::set<int32_t>{sync},
                      "");
        if (resetClock > 0) made->setUpdate(ExpressionRef(new ResetClock(resetClock)), "");
        edges.push_back(made);
    }

    // Call only after every location and edge of the process has been added, since the process is
    // sized and filled from them here.
    void build() {
        base::Ref<Process> process(new Process(static_cast<int32_t>(locations.size()), name));
        for (Location* location : locations) process->setLocation(location->localIndex, location);
        process->initialLocation = locations[0];
        process->setEdges(edges);
        system.addProcess(process);
    }

private:
    System& system;
    const int32_t index;
    const std::string name;
    std::vector<Location*> locations;
    std::vector<base::Ref<Edge>> edges;
};

base::Ref<System> buildModel() {
    // The reference clock is registered first so that it takes index 0; t then gets 1 and the
    // workers' clocks 2 to 5.
    addClock("t(0)");
    const int32_t t = addClock("t");
    const int32_t request = addChannel(false, false, "request", 0);
    const int32_t go = addChannel(false, true, "go", 0);

    // One location for the controller plus two per worker: 1 + 2 * 4 = 9.
    base::Ref<System> system(new System(1 + 2 * workers));
    Builder controller(*system, 0, "Controller");
    controller.location("c0", clockBound(t, 0, 100));
    // The tick: 0 - t <= 0, that is t >= 0.
    controller.edge(0, 0, clockBound(0, t, 0), 0, 0);
    controller.edge(0, 0, constant(1), -request, 0);
    controller.edge(0, 0, constant(1), go, t);
    controller.build();
    for (int32_t k = 1; k <= workers; ++k) {
        const int32_t x = addClock("x" + std::to_string(k));
        Builder worker(*system, k, "Worker" + std::to_string(k));
        worker.location("idle", clockBound(x, 0, 10));
        worker.location("busy", clockBound(x, 0, 5));
        worker.edge(0, 1, clockBound(0, x, 0), 0, x);
        worker.edge(0, 1, constant(1), request, x);
        worker.edge(0, 0, constant(1), -go, 0);
        worker.edge(1, 0, clockBound(0, x, -1), 0, 0);
        worker.build();
    }
    // Runs once, after every process has been added.
    system->analyse();
    return system;
}

class Counter : public pipeline::Sink<TransitionPair> {
public:
    // Counts one transition and releases the state that came out, so that nothing accumulates over
    // the rounds.
    bool put(TransitionPair* pair) override {
        ++count;
        pair->first->release();
        return true;
    }
    long count = 0;
};

}  // namespace

int main() {
    base::Ref<System> system = buildModel();
    Counter counter;
    {
        pipeline::ConnectableCollection stages;
        auto* transitions = new TransitionFilter();
        auto* copy = new LazyCopyFilter();
        auto* successors = new SuccessorFilter();
        auto* delay = new DelayFilter();
        stages.add(transitions);
        stages.add(copy);
        stages.add(successors);
        stages.add(delay);
        // The stages run in the order the overview names, ending in the counter.
        transitions->connect(copy);
        copy->connect(successors);
        successors->connect(delay);
        delay->connect(&counter);
        // Its address is handed to the stages, so it lives in this block until finish.
        int32_t reductionLevel = 1;
        stages.setProperty(pipeline::keys::system, system.get());
        stages.setProperty(pipeline::keys::spaceOpt, &reductionLevel);
        // Started only after the connections and properties are in place.
        stages.start();

        SymbolicState* initial = system->getInitialState();
        initial->traceIndex = -1;
        initial->mustStore = 1;
        const auto begin = std::chrono::steady_clock::now();
        // A fresh clone each round keeps the initial state unchanged for the next one; with ten
        // enabled transitions, a million rounds should make counter.count ten million.
        for (long round = 0; round < rounds; ++round) transitions->put(initial->clone());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        initial->release();
        // Finished inside the block, before the stage collection goes out of scope.
        stages.finish();

        std::printf("%ld states, %ld transitions in %.3f s: %.0f transitions per second\n", rounds,
                    counter.count, elapsed.count(),
                    static_cast<double>(counter.count) / elapsed.count());
    }
    // Empties the channel and clock tables that buildModel filled, so they do not outlive the run.
    clearChannels();
    clearClocks();
    return 0;
}
