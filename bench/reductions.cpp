// Cost and effect of the state-space reductions on whole explorations, the
// stages and list put together as the model checker does (breadth first,
// compact states, difference extrapolation): Fischer's protocol over a
// scalarset of N process ids without and with symmetry reduction, and an
// assembly line of NP parts per batch without and with the sweep line.
// Prints, for each, the states stored at the end and at most at once, the
// states explored and the time per explored state.
//
// With the arguments "symmetry N on|off" or "sweepline NP on|off" it runs
// only that exploration: a fixed amount of work to time from outside. Two
// more arguments choose the representation and the search order (the
// options' numbers; 1 and 0 by default).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ref.h"
#include "modellang/system.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/compiler/compiler.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/variable_info.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/extrapolation_info.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/statistics_provider.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/symmetry_filter.h"
#include "verifier/search/transition_filter.h"

namespace {

using Clock = std::chrono::steady_clock;
using PairFilter = pipeline::Filter<TransitionPair, TransitionPair>;

// Builds Fischer's protocol with N filled in; the process parameter ranges over the scalarset
// pid_t, which is what the symmetry filter can permute. Mutual exclusion rests on the timing: req
// is left by x <= k, and cs is entered only after x > k.
std::string fischer(int32_t n) {
    return "const int N = " + std::to_string(n) + R"(;
const int k = 2;
typedef scalar[N] pid_t;
pid_t id;
bool claimed;
process P(const pid_t pid) {
    clock x;
    state idle, req { x <= k }, wait, cs;
    init idle;
    trans
        idle -> req { guard !claimed; assign x = 0; },
        req -> wait { guard x <= k; assign x = 0, id = pid, claimed = true; },
        wait -> req { guard !claimed; assign x = 0; },
        wait -> cs { guard x > k && claimed && id == pid; },
        cs -> idle { assign claimed = false; };
}
system P;
)";
}

// Builds the assembly line with NP filled in. The progress measure fed + done rises on feeding and
// on finishing a part, is unchanged when a station takes from the belt, and drops only at the
// reset when done == NP, which gives the sweep line a measure to order states by.
std::string assembly(int32_t parts) {
    return "const int NP = " + std::to_string(parts) + R"(;
int[0,NP] fed;
int[0,NP] done;
int[0,2] belt;
process Feeder() {
    clock f;
    state feeding;
    init feeding;
    trans
        feeding -> feeding { guard f >= 1 && fed < NP && belt < 2; assign fed++, belt++, f = 0; },
        feeding -> feeding { guard done == NP; assign fed = 0, done = 0, f = 0; };
}
process Station() {
    clock s;
    state free, busy { s <= 3 };
    init free;
    trans
        free -> busy { guard belt > 0; assign belt--, s = 0; },
        busy -> free { guard s >= 2; assign done++; };
}
S1 = Station();
S2 = Station();
system Feeder, S1, S2;
progress { fed + done; }
)";
}

// Gives every state it gets back to the pool.
class Release final : public pipeline::Sink<TransitionPair> {
public:
    // Ends the pipeline: the list passes states on here and each one is handed back to its pool at
    // once, so no passed-on state is kept.
    bool put(TransitionPair* pair) override {
        pair->first->release();
        return true;
    }
};

// stored is the list's statistic 1 at the end; peak is the highest value of that statistic seen
// after each explored state; explored counts the states taken from the list.
struct Figures {
    int32_t stored = 0;
    int32_t peak = 0;
    long explored = 0;
    double seconds = 0;
};

// The defaults, representation 1 and search order 0, are what main uses when no two extra
// arguments are given.
struct Run {
    bool symmetry = false;
    bool sweepLine = false;
    int32_t representation = 1;
    int32_t searchOrder = 0;
};

Figures explore(const std::string& text, const Run& run) {
    // The clock, integer, meta and channel tables are process-wide, so they are emptied first;
    // otherwise the second run in main would see the names of the first model.
    clearClocks();
    integerInfoTable().clear();
    metaInfoTable().clear();
    clearChannels();
    KESTO::TimedAutomataSystem document;
    if (!KESTO::loadTextModel(text.c_str(), &document, true)) {
        std::fprintf(stderr, "the model does not load\n");
        std::exit(1);
    }
    base::Ref<Compiler> compiler(new Compiler(&document));
    base::Ref<System> system = compiler->compile();
    system->analyse();

    // Only a sweep-line run gives the list the system's progress measures; every other run passes
    // an empty set of measures.
    PassedWaitingList* list = newPassedWaitingListFor(
        run.representation, run.searchOrder,
        run.sweepLine ? system->progressMeasures : decltype(system->progressMeasures){});
    auto* transitions = new TransitionFilter();
    // Stage order is lazy copy, successor, delay, then symmetry if asked, then extrapolation. The
    // transition filter feeds the front, the back feeds the list, and the list's output goes to
    // Release.
    std::vector<PairFilter*> chain = {new LazyCopyFilter(), new SuccessorFilter(),
                                      new DelayFilter()};
    if (run.symmetry) chain.push_back(new SymmetryFilter());
    chain.push_back(new ExtrapolationFilter());
    pipeline::ConnectableCollection stages;
    stages.add(list);
    stages.add(transitions);
    for (PairFilter* stage : chain) stages.add(stage);
    transitions->connect(chain.front());
    for (size_t k = 0; k + 1 < chain.size(); ++k) chain[k]->connect(chain[k + 1]);
    chain.back()->connect(list);
    Release passedOn;
    list->connect(&passedOn);
    ExtrapolationInfo property;
    // The properties point at locals of this function, so they must stay alive until
    // stages.finish().
    bool reuseKeys = true;
    int32_t reduction = 1;
    stages.setProperty(pipeline::keys::system, system.get());
    stages.setProperty(pipeline::keys::expressionInfo, &property);
    stages.setProperty(pipeline::keys::scalarsetInfo, &compiler->getScalarsetInfo());
    stages.setProperty(pipeline::keys::reuseKeys, &reuseKeys);
    stages.setProperty(pipeline::keys::spaceOpt, &reduction);
    // A reference dynamic_cast throws std::bad_cast if the chosen list does not provide
    // statistics.
    auto& statistics = dynamic_cast<StatisticsProvider&>(*list);

    Figures figures;
    const auto start = Clock::now();
    stages.start();
    // The initial state has no edges behind it, so it goes straight to chain[2], the delay filter,
    // skipping the lazy copy and successor stages. mustStore 1 makes it be stored.
    TransitionPair first(system->getInitialState(), ConstEdgeArray::empty);
    first.first->traceIndex = -1;
    first.first->mustStore = 1;
    chain[2]->put(&first);
    SymbolicStateReference* reference = nullptr;
    // The loop ends when get finds the list empty. Each reference is read into a fresh pooled
    // state and released, telling it whether the state is not to be stored; keep() then takes the
    // state out of the guard for the transition filter.
    while (list->get(reference)) {
        PooledStateGuard next(SymbolicState::create(system.get()));
        reference->retrieve(next.get());
        reference->release(next.get()->mustStore == 0);
        transitions->put(next.keep());
        ++figures.explored;
        // Peak is sampled only once per explored state, so a higher count reached in the middle of
        // one step is not seen.
        figures.peak = std::max(figures.peak, statistics.getStatistic(1));
    }
    stages.finish();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.stored = statistics.getStatistic(1);
    return figures;
}

// Time per state is seconds * 1e9 / explored, with 0 when nothing was explored; for example 0.5 s
// over 1,000,000 states prints 500 ns/state.
void report(const char* name, int32_t size, const char* reduction, const Figures& f) {
    std::printf("%-10s %3d %-4s stored %8d  peak %8d  explored %9ld  %8.3f s  %7.0f ns/state\n",
                name, size, reduction, f.stored, f.peak, f.explored, f.seconds,
                f.explored == 0 ? 0.0 : f.seconds * 1e9 / static_cast<double>(f.explored));
}

}  // namespace

// With 3 or 5 arguments it runs one exploration. Any first argument other than "symmetry" runs the
// assembly line, and any third argument other than "on" counts as off but is printed as given.
// With any other count it runs the fixed set of eight explorations.
int main(int argc, char** argv) {
    if (argc == 4 || argc == 6) {
        const int32_t size = std::atoi(argv[2]);
        const bool on = std::strcmp(argv[3], "on") == 0;
        Run run;
        if (argc == 6) {
            run.representation = std::atoi(argv[4]);
            run.searchOrder = std::atoi(argv[5]);
        }
        if (std::strcmp(argv[1], "symmetry") == 0) {
            run.symmetry = on;
            report("fischer", size, argv[3], explore(fischer(size), run));
        } else {
            run.sweepLine = on;
            report("assembly", size, argv[3], explore(assembly(size), run));
        }
        return 0;
    }
    for (const int32_t n : {4, 5}) {
        report("fischer", n, "off", explore(fischer(n), {}));
        report("fischer", n, "on", explore(fischer(n), {.symmetry = true}));
    }
    for (const int32_t parts : {12, 100}) {
        report("assembly", parts, "off", explore(assembly(parts), {}));
        report("assembly", parts, "on", explore(assembly(parts), {.sweepLine = true}));
    }
    return 0;
}
