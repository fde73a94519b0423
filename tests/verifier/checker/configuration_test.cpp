// The model checker's configuration: components and pipeline properties
// from the options, cost functions, failures of the options, and the reuse
// of the explored state space between queries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "checker_fixture.h"
#include "verifier/checker/checker_switches.h"
#include "verifier/checker/cost_functions.h"
#include "verifier/checker/job_progress_filter.h"
#include "verifier/checker/reachability_filter.h"
#include "verifier/checker/system_exception.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/cost_sorting_filter.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/local_extrapolation_filter.h"
#include "verifier/search/lu_local_extrapolation_filter.h"
#include "verifier/search/priority_filter.h"
#include "verifier/search/random_sorting_filter.h"
#include "verifier/search/statistics_collector.h"

using namespace fixture;

namespace {

namespace names = pipeline::names;
namespace keys = pipeline::keys;

const char* const DIFFERENCE_MODEL =
    "process P() { clock x, y; state a, b; init a;"
    " trans a -> b { guard x - y <= 2; assign x = 0; }, b -> a { assign y = 0; }; }"
    " system P;";

// The keys a target receives, in order, and two of the values.
class Recorder : public pipeline::Connectable {
public:
    void setProperty(const char* key, void* value) override {
        received.push_back(key);
        if (key == keys::extrapolateLU) extrapolateLU = *static_cast<bool*>(value);
    }
    std::vector<const char*> received;
    bool extrapolateLU = false;
};

template <typename T>
bool creates(ModelChecker& checker, const char* name) {
    std::unique_ptr<pipeline::Connectable> made(checker.getFilterConfiguration().create(name));
    return dynamic_cast<T*>(made.get()) != nullptr;
}

using Configuration = CheckerTest;

TEST_F(Configuration, ExtrapolationFollowsTheOptionTheModelAndTheProperty) {
    enum Made { none, maximal, local, lowerUpper };
    struct Case {
        const char* model;
        int32_t extrapolation;
        int32_t criterion;  // with an optimal trace when not 0
        bool lowerUpperAllowed;
        Made made;
        bool extrapolateLU;
    };
    const Case cases[] = {
        {"ticker.tm", 0, 0, true, lowerUpper, true},
        {"ticker.tm", 0, 0, false, local, false},
        {"ticker.tm", 0, 1, false, lowerUpper, false},
        {DIFFERENCE_MODEL, 0, 0, true, maximal, true},
        {"ticker.tm", 1, 0, true, none, false},
        {"ticker.tm", 2, 0, true, maximal, false},
        {"ticker.tm", 3, 0, true, local, false},
        {"ticker.tm", 3, 1, true, lowerUpper, false},
        {"ticker.tm", 4, 0, false, lowerUpper, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model).substr(0, 10) + ", extrapolation " +
                     std::to_string(c.extrapolation) + ", criterion " +
                     std::to_string(c.criterion));
        Loaded model(c.model);
        VerifierOptions options;
        options.extrapolation = c.extrapolation;
        options.traceKind = c.criterion != 0 ? 2 : 0;
        options.criterion = c.criterion;
        ModelChecker checker(&model.document, options);
        checker.configure(ExtrapolationInfo(), c.lowerUpperAllowed);
        const char* name = names::extrapolationFilter;
        switch (c.made) {
            case none:
                EXPECT_EQ(checker.getFilterConfiguration().create(name), nullptr);
                break;
            case maximal:
                EXPECT_TRUE(creates<ExtrapolationFilter>(checker, name));
                break;
            case local:
                EXPECT_TRUE(creates<LocalExtrapolationFilter>(checker, name));
                break;
            case lowerUpper:
                EXPECT_TRUE(creates<LULocalExtrapolationFilter>(checker, name));
                break;
        }
        Recorder recorder;
        checker.setProperties(&recorder);
        EXPECT_EQ(recorder.extrapolateLU, c.extrapolateLU);
    }
}

TEST_F(Configuration, AReachabilityPropertyWithTheDeadlockPredicateExtrapolatesLocally) {
    Loaded model("stuck.tm");
    ModelChecker checker(&model.document, VerifierOptions());
    TestJob plain(checker, "E<> P.b");
    plain.check();
    EXPECT_TRUE(creates<LULocalExtrapolationFilter>(checker, names::extrapolationFilter));
    TestJob deadlock(checker, "E<> deadlock");
    deadlock.check();
    EXPECT_TRUE(creates<LocalExtrapolationFilter>(checker, names::extrapolationFilter));
}

TEST_F(Configuration, OrderPrioritiesAndTraceKindChooseTheOtherComponents) {
    Loaded dispatch("dispatch.tm");
    Loaded ticker("ticker.tm");
    struct Case {
        Loaded& model;
        int32_t order;
        int32_t traceKind;
    };
    for (const Case& c : {Case{ticker, 0, 0}, Case{ticker, 2, 1}, Case{dispatch, 4, 2}}) {
        VerifierOptions options;
        options.order = c.order;
        options.traceKind = c.traceKind;
        options.criterion = c.traceKind == 2 ? 3 : 0;
        ModelChecker checker(&c.model.document, options);
        EXPECT_EQ(creates<RandomSortingFilter>(checker, names::sortingFilter), c.order == 2);
        EXPECT_EQ(creates<CostSortingFilter>(checker, names::sortingFilter), c.order == 4);
        EXPECT_EQ(creates<PriorityFilter>(checker, names::copyFilter), &c.model == &dispatch);
        EXPECT_EQ(checker.getTraceStore() != nullptr, c.traceKind != 0);
        EXPECT_TRUE(creates<JobProgressFilter>(checker, names::progressFilter));
        EXPECT_EQ(checker.getFilterConfiguration().create(names::symmetryFilter), nullptr);
    }
}

TEST_F(Configuration, PipelinePropertiesGoInTheirOrder) {
    Loaded model("ticker.tm");
    for (const int32_t order : {0, 3}) {
        VerifierOptions options;
        options.order = order;
        options.traceKind = 2;
        options.criterion = 3;
        ModelChecker checker(&model.document, options);
        Recorder recorder;
        checker.setProperties(&recorder);
        std::vector<const char*> expected = {
            keys::reuse,    keys::pwListFactory, keys::passedListFactory,
            keys::system,   keys::traceStore,    keys::expressionInfo,
            keys::silent,   keys::reuseKeys,     keys::pruning,
            keys::infCost,  keys::supCost,       keys::passedSize,
            keys::spaceOpt, keys::scalarsetInfo, keys::extrapolateLU};
        if (order == 3) expected.push_back(keys::priorityFunction);
        EXPECT_EQ(recorder.received, expected);
    }
}

// The costs of optimal traces: the elapsed time on "#tau" (its lower bound,
// rounded down) and the transitions counted in "#depth".
TEST_F(Configuration, CriteriaAddTheirClockOrCounterAndCostFunctions) {
    Loaded model("ticker.tm");
    {
        VerifierOptions options;
        options.traceKind = 2;
        options.criterion = 1;
        ModelChecker checker(&model.document, options);
        ASSERT_EQ(clockTable().back().name, "#tau");
        const auto tau = static_cast<uint32_t>(tauClock());
        PooledStateGuard state(checker.getSystem()->getInitialState());
        EXPECT_EQ(elapsedTimeCost(state.get()), 0);
        const uint32_t dimension = state.get()->zone.getDimension();
        struct Bound {
            dbm::raw_bound_t tauAbove;
            int32_t cost;
        };
        for (const Bound& b : {Bound{dbm::lessEqual(-3), 3}, Bound{dbm::lessThan(-2), 2},
                               Bound{dbm::lessEqual(0), 0}}) {
            state.get()->zone = dbm::fed_t(dimension);
            state.get()->zone.setInit();
            const dbm::clock_constraint_t above{0, tau, b.tauAbove};
            state.get()->zone.constrainAll(&above, 1);
            EXPECT_EQ(elapsedTimeCost(state.get()), b.cost);
        }
        state.get()->zone = dbm::fed_t(dimension);
        EXPECT_EQ(elapsedTimeCost(state.get()), 1073741823);
    }
    EXPECT_EQ(tauClock(), -1) << "released with its model checker";
    {
        VerifierOptions options;
        options.traceKind = 2;
        options.criterion = 3;
        ModelChecker checker(&model.document, options);
        {
            // A run recompiles the model: its states go back first.
            PooledStateGuard state(checker.getSystem()->getInitialState());
            EXPECT_EQ(depthCost(state.get()), 0);
        }
        TestJob job(checker, "E<> n == 2");
        EXPECT_EQ(letter(job.check()), 'T');
        EXPECT_EQ(job.first->length(), 2);
    }
}

// The cost of a slowest trace, which no criterion installs: the largest
// upper bound of "#tau" over the zones (rounded down, unbounded 1073741823),
// -1073741823 for no zone.
TEST_F(Configuration, TheLatestTimeCostIsTheLargestUpperBoundOfTau) {
    Loaded model("ticker.tm");
    VerifierOptions options;
    options.traceKind = 2;
    options.criterion = 1;
    ModelChecker checker(&model.document, options);
    const auto tau = static_cast<uint32_t>(tauClock());
    PooledStateGuard state(checker.getSystem()->getInitialState());
    const uint32_t dimension = state.get()->zone.getDimension();
    const auto zoneBelow = [&](dbm::raw_bound_t tauBelow) {
        dbm::fed_t zone(dimension);
        zone.setInit();
        const dbm::clock_constraint_t below{tau, 0, tauBelow};
        zone.constrainAll(&below, 1);
        return zone;
    };
    struct Case {
        std::vector<dbm::raw_bound_t> tauBelow;  // one zone each
        int32_t cost;
    };
    for (const Case& c :
         {Case{{dbm::lessEqual(4)}, 4}, Case{{dbm::lessThan(3)}, 3},
          Case{{dbm::lessEqual(2), dbm::lessThan(7), dbm::lessEqual(5)}, 7},
          Case{{dbm::lessEqual(1), dbm::rawInfinity}, 1073741823}, Case{{}, -1073741823}}) {
        state.get()->zone = dbm::fed_t(dimension);
        for (const dbm::raw_bound_t bound : c.tauBelow) {
            dbm::fed_t zone = zoneBelow(bound);
            state.get()->zone.appendAll(zone);
        }
        ASSERT_EQ(state.get()->zone.size(), c.tauBelow.size());
        EXPECT_EQ(latestTimeCost(state.get()), c.cost);
    }
}

TEST_F(Configuration, OptionsTheModelCannotServeFailConstruction) {
    Loaded ticker("ticker.tm");
    Loaded difference(DIFFERENCE_MODEL);
    VerifierOptions bestFirst;
    bestFirst.order = 3;
    EXPECT_THROW(ModelChecker(&ticker.document, bestFirst), SystemException);
    VerifierOptions fastest;
    fastest.traceKind = 2;
    fastest.criterion = 1;
    EXPECT_THROW(ModelChecker(&difference.document, fastest), SystemException);
    VerifierOptions unknown;
    unknown.representation = 5;
    try {
        ModelChecker checker(&ticker.document, unknown);
        ADD_FAILURE() << "nothing thrown";
    } catch (const Bug& bug) {
        EXPECT_STREQ(bug.what(), "Representation not supported");
    }
    // Nothing of the failed model checkers stays behind.
    EXPECT_TRUE(clockTable().empty());
}

TEST_F(Configuration, TheListRegistersItsFiguresWithTheJobsCollector) {
    Loaded model("ticker.tm");
    base::Ref<DefaultStatisticsCollector> collector(new DefaultStatisticsCollector());
    ModelChecker checker(&model.document, VerifierOptions());
    TestJob job(checker, "A[] not deadlock");
    job.statistics = collector.get();
    EXPECT_EQ(letter(job.check()), 'T');
    ASSERT_FALSE(collector->getDescriptors().empty());
    const StatisticsDescriptor& first = collector->getDescriptors().front();
    EXPECT_GT(first.provider->getStatistic(first.id), 0);
}

// Symmetry reduction and the sweep line are on for the models that allow
// them, unless their switch is set: the verdicts agree, and the states the
// list holds at the end are fewer with the reduction.
TEST_F(Configuration, SymmetryAndTheSweepLineFollowTheModelAndTheirSwitches) {
    struct Case {
        const char* model;
        const char* property;
        base::EnvironmentSwitch& disabled;
    };
    const Case cases[] = {
        {"fischer_symmetric.tm",
         "A[] forall (i : pid_t) forall (j : pid_t) P(i).cs && P(j).cs imply i == j",
         symmetryDisabled()},
        {"assembly.tm", "A[] done <= fed && fed - done <= 4", sweepLineDisabled()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        int32_t stored[2] = {0, 0};
        for (const bool off : {false, true}) {
            c.disabled.set(off);
            Loaded model(c.model);
            base::Ref<DefaultStatisticsCollector> collector(new DefaultStatisticsCollector());
            ModelChecker checker(&model.document, VerifierOptions());
            TestJob job(checker, c.property);
            job.statistics = collector.get();
            EXPECT_EQ(letter(job.check()), 'T');
            for (const StatisticsDescriptor& d : collector->getDescriptors()) {
                if (d.name == "Size") stored[off] = d.provider->getStatistic(d.id);
            }
        }
        c.disabled.reset();
        EXPECT_GT(stored[0], 0);
        EXPECT_LT(stored[0], stored[1]);
    }
}

using Reuse = CheckerTest;

// With reuse on, a second query with the same clock bounds re-checks the
// stored states and explores nothing; anything else rebuilds the pipeline,
// which explores anew, and so does a sweep-line list, which has forgotten
// states. Progress calls count the states explored.
TEST_F(Reuse, ASecondQueryRechecksTheStoredStatesUnlessSomethingChanged) {
    struct Case {
        const char* model;
        const char* first;
        const char* second;
        bool reuse;
        int32_t representation;
        bool reused;
        bool sweepLineOff = false;
    };
    const Case cases[] = {
        {"fischer.tm", "E<> P(1).cs", "E<> P(1).cs", true, 1, true},
        {"fischer.tm", "A[] not deadlock", "E<> P(2).cs", true, 0, false},
        {"fischer.tm", "A[] P(1).x <= 2 || !P(1).req", "E<> P(1).x > 2 && P(2).cs", true, 1, true},
        {"fischer.tm", "E<> P(1).cs", "E<> P(1).cs && P(1).x > 3", true, 1, false},
        {"fischer.tm", "E<> P(1).cs", "E<> P(1).cs", false, 1, false},
        {"fischer.tm", "E<> P(1).cs", "E<> P(1).cs", true, 2, false},
        {"ticker.tm", "A[] n != 3", "E<> n == 2", true, 1, true},
        {DIFFERENCE_MODEL, "E<> P.b", "E<> P.b", true, 1, false},
        {"assembly.tm", "E<> done == NP && belt > 0", "E<> fed == 2 && done == 0", true, 1, false},
        {"assembly.tm", "E<> done == NP && belt > 0", "E<> fed == 2 && done == 0", true, 1, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        sweepLineDisabled().set(c.sweepLineOff);
        Loaded model(c.model);
        VerifierOptions options;
        options.reuse = c.reuse;
        options.representation = c.representation;
        options.progress = true;
        options.hashSize = 22;
        ModelChecker checker(&model.document, options);
        TestJob first(checker, c.first);
        const char firstVerdict = letter(first.check());
        EXPECT_GT(first.progressCalls, 0);
        TestJob second(checker, c.second);
        const char secondVerdict = letter(second.check());
        EXPECT_EQ(second.progressCalls == 0, c.reused);
        EXPECT_EQ(secondVerdict, 'T');
        if (std::string(c.first) == c.second) {
            EXPECT_EQ(secondVerdict, firstVerdict);
        }
    }
    sweepLineDisabled().reset();
}

// The sweep-line list deletes the states behind its sweep line, so a query
// must not build on what an earlier one left in it: on a model with progress
// measures, every verdict of a session with reuse on, in either search
// order, is the verdict of a checker that explores afresh each time. The
// reachability queries ask for every location, every value of a variable,
// and the combinations of the stations' locations and of the counts fed and
// done (never more done than fed); liveness and leads-to queries follow them
// on the same checker.
TEST_F(Reuse, ASweepLineSessionGivesTheVerdictsOfFreshSearches) {
    std::vector<std::string> properties;
    for (const char* location : {"Feeder.feeding", "S1.free", "S1.busy", "S2.free", "S2.busy"}) {
        properties.push_back(std::string("E<> ") + location);
    }
    for (const auto& [variable, largest] : {std::pair{"fed", 4}, {"done", 4}, {"belt", 2}}) {
        for (int32_t value = 0; value <= largest; ++value) {
            properties.push_back(std::string("E<> ") + variable + " == " + std::to_string(value));
        }
    }
    for (const char* s1 : {"S1.free", "S1.busy"}) {
        for (const char* s2 : {"S2.free", "S2.busy"}) {
            properties.push_back(std::string("E<> ") + s1 + " && " + s2);
        }
    }
    for (int32_t fed = 0; fed <= 4; ++fed) {
        for (int32_t done = 0; done <= fed; ++done) {
            properties.push_back("E<> fed == " + std::to_string(fed) +
                                 " && done == " + std::to_string(done));
        }
    }
    for (const char* other :
         {"A[] not (fed == 2 && done == 0)", "A[] not deadlock", "E[] done < NP", "A<> done == NP",
          "fed == NP --> done == NP", "E<> done == NP && belt > 0"}) {
        properties.emplace_back(other);
    }

    // One model checker at a time, the fresh one first. Exact searches give
    // the same verdicts in every order.
    Loaded model("assembly.tm");
    std::vector<char> expected;
    {
        ModelChecker fresh(&model.document, VerifierOptions());
        for (const std::string& property : properties) {
            TestJob job(fresh, property);
            expected.push_back(letter(job.check()));
        }
    }
    for (const int32_t order : {0, 1}) {
        SCOPED_TRACE("search order " + std::to_string(order));
        VerifierOptions options;
        options.order = order;
        options.reuse = true;
        ModelChecker session(&model.document, options);
        for (size_t i = 0; i < properties.size(); ++i) {
            TestJob job(session, properties[i]);
            EXPECT_EQ(letter(job.check()), expected[i]) << properties[i];
        }
    }
}

// A search that an evaluation error ends leaves the state it was expanding
// without its other successors: with reuse on, the next queries explore
// afresh, and meet the error again, instead of answering F or T from what
// the failed one stored. Here the guard into L2 needs a clock bound beyond
// the range, so L3, the other successor of L1, is never stored.
TEST_F(Reuse, AQueryEndedByAnErrorLeavesNothingToReuse) {
    Loaded model(
        "clock x, y; process P() { state L0, L1, L2, L3; init L0;"
        " trans L0 -> L1 { guard y >= 1073741822; assign x = 0; },"
        "       L1 -> L2 { guard x >= 1073741822; }, L1 -> L3 {}; } system P;");
    VerifierOptions options;
    options.reuse = true;
    options.extrapolation = VerifierOptions::noExtrapolation;
    ModelChecker checker(&model.document, options);
    for (const auto& [property, verdict] : {std::pair{"E<> P.L2", 'E'},
                                            {"E<> P.L2", 'E'},
                                            {"E<> P.L3", 'E'},
                                            {"A[] not P.L2", 'E'}}) {
        TestJob job(checker, property);
        EXPECT_EQ(letter(job.check()), verdict) << property;
        model.document.clearErrors();
    }
}

// An exception from a query's start ends the query as one from its search
// does: with reuse on, the next query configures afresh. Here the registry
// has lost the successor stage, so the leads-to query's liveness stage throws
// Bug from start; only a new configuration brings the stage back.
TEST_F(Reuse, AQueryEndedByAnExceptionFromItsStartLeavesNothingToReuse) {
    Loaded model(
        "clock x; process P() { state a { x <= 2 }, b; init a;"
        " trans a -> b { guard x >= 1; }; } system P;");
    VerifierOptions options;
    options.reuse = true;
    ModelChecker checker(&model.document, options);
    TestJob first(checker, "P.a --> P.b");
    EXPECT_EQ(letter(first.check()), 'T');
    checker.getFilterConfiguration().erase(names::successorFilter);
    TestJob failing(checker, "P.a --> P.b");
    EXPECT_THROW(failing.check(), Bug);
    TestJob next(checker, "P.a --> P.b");
    int32_t status = JobStatus::error;
    EXPECT_NO_THROW(status = next.check());
    EXPECT_EQ(letter(status), 'T');
}

// A property's code lives as long as its check: a session of many checks on
// one model leaves the model's program as long as after the first.
TEST_F(Reuse, PropertiesDoNotPileUpInTheModelsProgram) {
    Loaded model("train_gate.tm");
    ModelChecker checker(&model.document, VerifierOptions());
    int32_t size = -1;
    for (int32_t round = 0; round < 3; ++round) {
        for (const char* property : {"E<> Train(0).Cross", "A[] forall (i : id_t) forall (j : id_t) Train(i).Cross && Train(j).Cross imply i == j",
                                     "A[] not deadlock"}) {
            SCOPED_TRACE(property);
            TestJob job(checker, property);
            job.check();
            if (size == -1) size = checker.getCompiler()->getProgram()->size();
            EXPECT_EQ(checker.getCompiler()->getProgram()->size(), size);
        }
    }
}

TEST_F(Reuse, CheckAllRunsEveryPropertyWithTheBoundsOfAll) {
    Loaded model("fischer.tm");
    VerifierOptions options;
    options.reuse = true;
    options.progress = true;
    ModelChecker checker(&model.document, options);
    TestJob first(checker,
                  "A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j");
    TestJob second(checker, "E<> P(3).cs && P(3).x > 1");
    checker.checkAll({&first, &second});
    EXPECT_EQ(letter(first.statuses.back()), 'T');
    EXPECT_EQ(letter(second.statuses.back()), 'T');
    EXPECT_GT(first.progressCalls, 0);
    EXPECT_EQ(second.progressCalls, 0) << "the first run's bounds covered the second's";
}

// The stopped query has not searched far enough to tell.
TEST_F(Reuse, StopEndsTheQueryAndTheJobsAfterIt) {
    Loaded model("fischer.tm");
    VerifierOptions options;
    options.progress = true;
    ModelChecker checker(&model.document, options);
    TestJob first(checker, "E<> P(1).cs && P(2).cs");
    first.onProgress = [&checker] { checker.stop(); };
    TestJob second(checker, "E<> P(1).cs");
    checker.checkAll({&first, &second});
    EXPECT_EQ(first.progressCalls, 1);
    EXPECT_EQ(letter(first.statuses.back()), 'M');
    EXPECT_TRUE(second.statuses.empty());
}

}  // namespace
