// The model checker driven as an embedding program drives it, through a job:
// what a verdict hands the job lives as long as the job holds it, a search
// the job stops answers no definite verdict it has not found, and an
// exception from any of the job's callbacks loses no state.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "checker_fixture.h"
#include "dbm/fed.h"
#include "dbm/valuation.h"
#include "verifier/checker/path_concretisation.h"
#include "verifier/checker/path_refinement.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/model/symbolic_state.h"

using namespace fixture;

namespace {

// A job that runs an action at the at-th call of one of its callbacks,
// before the callback does what a TestJob does.
class HookedJob final : public TestJob {
public:
    HookedJob(ModelChecker& checker, const std::string& property, std::string hook, int32_t at,
              std::function<void()> action)
        : TestJob(checker, property), hook(std::move(hook)), at(at), action(std::move(action)) {}

    void setTrace(TraceRef first, TraceRef second, PathRef last) override {
        reached("setTrace");
        TestJob::setTrace(std::move(first), std::move(second), std::move(last));
    }
    void setStatus(int32_t status) override {
        reached("setStatus");
        TestJob::setStatus(status);
    }
    int32_t getPropertyType() override {
        reached("getPropertyType");
        return TestJob::getPropertyType();
    }
    KESTO::expression_t getFormula() override {
        reached("getFormula");
        return TestJob::getFormula();
    }
    StatisticsCollector* getStatisticsCollector() override {
        reached("getStatisticsCollector");
        return TestJob::getStatisticsCollector();
    }
    void progress() override {
        reached("progress");
        TestJob::progress();
    }
    void error(const char* message) override {
        reached("error");
        TestJob::error(message);
    }

private:
    void reached(const char* callback) {
        if (hook == callback && ++calls == at) action();
    }

    const std::string hook;
    const int32_t at;
    const std::function<void()> action;
    int32_t calls = 0;
};

VerifierOptions withTraces(bool reuse) {
    VerifierOptions options;
    options.traceKind = 1;
    options.reuse = reuse;
    return options;
}

// Walks the job's path from the first step and its first trace alongside:
// each step but the first is entered by the trace's next transition, whose
// edges and states are read through.
void expectReadable(TestJob& job) {
    ASSERT_NE(job.last, nullptr);
    ASSERT_NE(job.first, nullptr);
    job.first->reset();
    int32_t steps = 0;
    for (Path* step = Path::linkForward(job.last.get()); step != nullptr; step = step->getNext()) {
        ++steps;
        EXPECT_GT(step->getState()->getProcessCount(), 0u);
        if (step->getPrev() == nullptr) continue;
        ASSERT_FALSE(job.first->atEnd());
        const ConstEdgeArray edges = job.first->current();
        EXPECT_EQ(step->getEdges().get(), edges.get());
        ASSERT_GT(edges.size(), 1u);
        for (uint32_t k = 0; edges[k] != nullptr; ++k) {
            EXPECT_GE(edges[k]->getProcess()->index, 0);
        }
        job.first->next();
    }
    EXPECT_TRUE(job.first->atEnd());
    EXPECT_EQ(steps, job.first->length() + 1);
}

using JobHoldings = CheckerTest;

// The jobs of one checkAll let their traces and paths go in any order:
// the first two while the checker stands, the last after it went, and that
// one reads them through first.
TEST_F(JobHoldings, TracesAndPathsOutliveLaterJobsAndTheChecker) {
    Loaded model("fischer.xml");
    for (const bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reuse" : "no reuse");
        auto checker = std::make_unique<ModelChecker>(&model.document, withTraces(reuse));
        std::vector<base::Ref<TestJob>> jobs;
        for (const char* property : {"E<> P(1).cs", "E<> P(2).wait", "E<> P(3).cs && P(4).wait"}) {
            jobs.emplace_back(new TestJob(*checker, property));
        }
        checker->checkAll({jobs[0].get(), jobs[1].get(), jobs[2].get()});
        for (const base::Ref<TestJob>& job : jobs) {
            EXPECT_EQ(letter(job->statuses.back()), 'T');
            EXPECT_EQ(job->traceCalls, 1);
        }
        jobs[0] = nullptr;
        jobs[1] = nullptr;
        checker.reset();
        expectReadable(*jobs[2]);
        jobs[2] = nullptr;
    }
}

// A trace kept past another configuration still reads its steps; given back
// to the checker to replay, it is refused, since its edges are not those of
// the model the checker now runs.
TEST_F(JobHoldings, ATraceOfAnEarlierConfigurationStaysReadableAndIsNotReplayed) {
    Loaded model("fischer.xml");
    ModelChecker checker(&model.document, withTraces(false));
    TestJob first(checker, "E<> P(1).cs");
    EXPECT_EQ(letter(first.check()), 'T');
    first.last = nullptr;
    first.second = nullptr;
    const TraceRef kept = first.first;
    first.first = nullptr;
    const System* earlier = checker.getSystem().get();

    TestJob second(checker, "E<> P(2).cs");
    EXPECT_EQ(letter(second.check()), 'T');
    ASSERT_NE(checker.getSystem().get(), earlier) << "reuse off configures anew";
    kept->reset();
    ASSERT_FALSE(kept->atEnd());
    EXPECT_GT(kept->current().size(), 1u);
    EXPECT_EQ(kept->length(), second.first->length());

    const PooledStateGuard initial(checker.getSystem()->getInitialState());
    EXPECT_THROW(checker.generateTrace(initial.get(), kept, nullptr), Bug);
    // The checker's own trace replays as before.
    EXPECT_NE(checker.generateTrace(initial.get(), second.first, nullptr), nullptr);
}

// The states of a path from its first step, each in full and in the minimal
// form, as the server writes them.
std::string writtenStates(const PathRef& last) {
    std::ostringstream out;
    for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
        step->getState()->writeTo(out, false);
        step->getState()->writeTo(out, true);
    }
    return out.str();
}

VerifierOptions tracing(int32_t criterion) {
    VerifierOptions options;
    options.traceKind = criterion == VerifierOptions::noCriterion ? 1 : 2;
    options.criterion = criterion;
    return options;
}

// A kept path's states are written as their own configuration wrote them,
// with the checker gone and after another configured: the hidden clock
// "#tau" of the fastest trace, the hidden meta "#depth" of the shortest and
// the model's own metas come and go with the criterion and the model, while
// the process-wide tables follow the checker configured last (and are empty
// once it went).
TEST_F(JobHoldings, AKeptPathIsWrittenAsItsOwnConfigurationWroteIt) {
    Loaded fischer("fischer.xml");
    Loaded metas(
        "meta int[0,9] m = 4; meta int[0,9] n = 0;"
        " process P() { clock x; state a { x <= 3 }, b; init a;"
        " trans a -> b { guard x >= 1; assign m = 7, n = n + 1; }; } system P;");
    struct Run {
        const char* name;
        KESTO::TimedAutomataSystem* document;
        int32_t criterion;
        const char* property;
    };
    const Run runs[] = {
        {"fischer, any trace", &fischer.document, VerifierOptions::noCriterion, "E<> P(1).cs"},
        {"fischer, fastest", &fischer.document, VerifierOptions::fastest, "E<> P(1).cs"},
        {"fischer, shortest", &fischer.document, VerifierOptions::shortest, "E<> P(1).cs"},
        {"metas, shortest", &metas.document, VerifierOptions::shortest, "E<> P.b"},
    };
    for (const Run& before : runs) {
        for (const Run& after : runs) {
            if (&before == &after) continue;
            SCOPED_TRACE(std::string(before.name) + ", then " + after.name);
            PathRef kept;
            std::string text;
            {
                ModelChecker checker(before.document, tracing(before.criterion));
                TestJob job(checker, before.property);
                ASSERT_EQ(letter(job.check()), 'T');
                ASSERT_NE(job.last, nullptr);
                kept = job.last;
                text = writtenStates(kept);
            }
            EXPECT_EQ(writtenStates(kept), text) << "with no checker";

            ModelChecker checker(after.document, tracing(after.criterion));
            TestJob job(checker, after.property);
            ASSERT_EQ(letter(job.check()), 'T');
            EXPECT_EQ(writtenStates(kept), text) << "after another configuration";
        }
    }
}

// The zones of a path's steps from the first.
std::vector<dbm::fed_t> zonesOf(const PathRef& last) {
    std::vector<dbm::fed_t> zones;
    for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
        zones.push_back(step->getState()->zone);
    }
    return zones;
}

std::vector<double> delaysOf(const PathRef& last) {
    std::vector<double> delays;
    for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
        delays.push_back(step->getDelay());
    }
    return delays;
}

template <typename Call>
void expectBug(Call call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "nothing thrown";
    } catch (const Bug& bug) {
        EXPECT_STREQ(bug.what(), message);
    }
}

// Refinement and concretisation run the model's code, whose assignments
// check their ranges against the tables of the configuration current now:
// a kept path of any other is refused, before any step changes, when its
// checker went and when another model (whose only integer has a smaller
// range than fischer's id) was configured since.
TEST_F(JobHoldings, AKeptPathIsMadeConcreteOnlyWhileItsConfigurationIsCurrent) {
    struct Situation {
        const char* name;
        bool checkerGoes;
        bool otherConfigured;
    };
    const Situation situations[] = {
        {"checker standing", false, false},
        {"checker gone", true, false},
        {"coffee configured since", true, true},
    };
    Loaded fischer("fischer.xml");
    Loaded coffee("examples/coffee.xml");
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.name);
        auto checker = std::make_unique<ModelChecker>(&fischer.document, withTraces(false));
        TestJob job(*checker, "E<> P(4).cs");
        ASSERT_EQ(letter(job.check()), 'T');
        const PathRef kept = job.last;
        ASSERT_NE(kept, nullptr);
        if (s.checkerGoes) checker.reset();
        std::unique_ptr<ModelChecker> other;
        if (s.otherConfigured) {
            other = std::make_unique<ModelChecker>(&coffee.document, VerifierOptions());
        }

        const std::vector<dbm::fed_t> zones = zonesOf(kept);
        dbm::DoubleValuation v(kept->getState()->zone.getDimension());
        kept->getState()->zone.getValuation(v);
        if (!s.checkerGoes) {
            refinePath(kept.get());
            concretisePath(kept.get(), v);
            EXPECT_EQ(delaysOf(kept), (std::vector<double>{0, 0, 2.5, 0.5}));
            continue;
        }
        expectBug([&] { refinePath(kept.get()); },
                  "Cannot refine a path of another configuration of the model");
        expectBug([&] { concretisePath(kept.get(), v); },
                  "Cannot make a path of another configuration of the model concrete");
        const std::vector<dbm::fed_t> after = zonesOf(kept);
        ASSERT_EQ(after.size(), zones.size());
        for (std::size_t k = 0; k < zones.size(); ++k) {
            EXPECT_EQ(after[k].exactRelation(zones[k]), dbm::Equal) << "step " << k;
        }
        EXPECT_EQ(delaysOf(kept), std::vector<double>(zones.size(), 0.0));
    }
}

// The states of a path from its first step, as operator<< prints them.
std::string printedStates(const PathRef& last) {
    std::ostringstream out;
    for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
        out << *step->getState();
    }
    return out.str();
}

void expectSameState(const SymbolicState& copy, const SymbolicState& original) {
    ASSERT_EQ(copy.getProcessCount(), original.getProcessCount());
    for (uint32_t p = 0; p < original.getProcessCount(); ++p) {
        EXPECT_EQ(copy.getLocationIds()[p], original.getLocationIds()[p]) << "process " << p;
    }
    ASSERT_EQ(copy.integers.size(), original.integers.size());
    EXPECT_TRUE(copy.integers.equals(original.integers));
    ASSERT_EQ(copy.metas.size(), original.metas.size());
    EXPECT_TRUE(copy.metas.equals(original.metas));
    ASSERT_EQ(copy.zone.getDimension(), original.zone.getDimension());
    EXPECT_EQ(copy.zone.exactRelation(original.zone), dbm::Equal);
    EXPECT_EQ(copy.traceIndex, original.traceIndex);
}

// A kept state prints its clocks, variables and metas by its own model's
// names, and a clone of it is made for its own model when its pool has no
// state left to reuse, with the checker gone and after dispatch was
// configured since: dispatch has fewer clocks than fischer, more than
// coffee, and more integers than either.
TEST_F(JobHoldings, AKeptStateIsPrintedAndClonedAsItsOwnModelMadeIt) {
    struct Kept {
        const char* model;
        const char* property;
    };
    const Kept kepts[] = {
        {"examples/coffee.xml", "E<> User.drinking"},
        {"fischer.xml", "E<> P(4).cs"},
    };
    Loaded dispatch("dispatch.xml");
    for (const Kept& k : kepts) {
        for (const bool otherConfigured : {false, true}) {
            SCOPED_TRACE(std::string(k.model) +
                         (otherConfigured ? ", dispatch configured since" : ", checker gone"));
            Loaded model(k.model);
            PathRef kept;
            std::string text;
            {
                ModelChecker checker(&model.document, withTraces(false));
                TestJob job(checker, k.property);
                ASSERT_EQ(letter(job.check()), 'T');
                ASSERT_NE(job.last, nullptr);
                kept = job.last;
                text = printedStates(kept);
            }
            std::unique_ptr<ModelChecker> other;
            if (otherConfigured) {
                other = std::make_unique<ModelChecker>(&dispatch.document, VerifierOptions());
            }
            EXPECT_EQ(printedStates(kept), text);

            const SymbolicState& original = *kept->getState();
            System* system = original.getSystem();
            std::deque<PooledStateGuard> drained;
            while (system->pooledStateCount() > 0) {
                drained.emplace_back(SymbolicState::create(system));
            }
            const PooledStateGuard copy(original.clone());
            expectSameState(*copy.get(), original);
        }
    }
}

using JobStops = CheckerTest;

// A stop that ends a query before it found what it looks for leaves the
// property undecided, whichever callback of the job asks for it while the
// query runs: the progress report (reachability, and the outer search of
// leads-to) or the request for a statistics collector, which comes before
// the search explores anything (the only callback a liveness query makes
// then). A stop asked for while no query runs, as the running status
// arrives, cuts nothing short. A later query on the same checker, with the
// stopped one's state space or without, decides as usual.
TEST_F(JobStops, AQueryCutShortBeforeItDecidedIsInconclusive) {
    struct Case {
        const char* property;
        const char* hook;
        char stopped;
        char whole;
    };
    const Case cases[] = {
        {"E<> P(1).cs", "progress", 'M', 'T'},
        {"A[] not P(4).cs", "progress", 'M', 'F'},
        {"P(1).wait --> P(1).cs", "progress", 'M', 'F'},
        {"E<> P(1).cs", "getStatisticsCollector", 'M', 'T'},
        {"A[] not P(4).cs", "getStatisticsCollector", 'M', 'F'},
        {"P(1).wait --> P(1).cs", "getStatisticsCollector", 'M', 'F'},
        {"E[] P(1).idle", "getStatisticsCollector", 'M', 'T'},
        {"A<> P(1).cs", "getStatisticsCollector", 'M', 'F'},
        {"E<> P(1).cs", "setStatus", 'T', 'T'},
        {"A[] not P(4).cs", "setStatus", 'F', 'F'},
    };
    Loaded model("fischer.xml");
    for (const bool reuse : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.property) + ", stopped from " + c.hook +
                         (reuse ? ", reuse" : ", no reuse"));
            VerifierOptions options;
            options.reuse = reuse;
            options.progress = true;
            ModelChecker checker(&model.document, options);
            HookedJob stopped(checker, c.property, c.hook, 1, [&checker] { checker.stop(); });
            EXPECT_EQ(letter(stopped.check()), c.stopped);
            TestJob after(checker, c.property);
            EXPECT_EQ(letter(after.check()), c.whole);
        }
    }
}

// Only the search for the cheapest trace goes on after it found a goal; a
// stop then keeps what it found.
TEST_F(JobStops, AGoalFoundBeforeTheStopKeepsItsVerdict) {
    Loaded model("fischer.xml");
    for (const bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "reuse" : "no reuse");
        VerifierOptions options;
        options.reuse = reuse;
        options.progress = true;
        options.traceKind = 2;
        options.criterion = VerifierOptions::shortest;
        int32_t states = 0;
        {
            ModelChecker checker(&model.document, options);
            TestJob whole(checker, "E<> P(1).cs");
            EXPECT_EQ(letter(whole.check()), 'T');
            states = whole.progressCalls;
        }
        ASSERT_GT(states, 1);
        ModelChecker checker(&model.document, options);
        HookedJob stopped(checker, "E<> P(1).cs", "progress", states / 2,
                          [&checker] { checker.stop(); });
        EXPECT_EQ(letter(stopped.check()), 'T');
        EXPECT_EQ(stopped.progressCalls, states / 2);
        EXPECT_EQ(stopped.traceCalls, 1);
    }
}

using JobFailures = CheckerTest;

struct Abort {};

// Every state made for the checker's System is back in its pool once the
// job let its path go: no query holds one after it ended, and none may be
// lost.
void expectNoStateLost(ModelChecker& checker, TestJob& job) {
    job.last = nullptr;
    const StatePool& pool = checker.getSystem()->getStatePool();
    EXPECT_EQ(pool.pooledCount(), pool.madeCount());
}

// An exception of the job's own, from any of its callbacks and any query
// that calls it, leaves the check with the error status (unless it was the
// running status that threw), loses no state and leaves the checker to
// decide the next query as usual. The progress report throws at its second
// call, with a state in flight, the status at either, the others at their
// first. A complaint comes only where the settings cannot serve the model:
// bit-state hashing on a model with clock differences.
TEST_F(JobFailures, AnExceptionFromACallbackLosesNoState) {
    struct Case {
        const char* property;
        char verdict;
        // Liveness queries have no progress stage.
        bool reportsProgress;
    };
    const Case cases[] = {
        {"E<> P(1).cs", 'T', true},           {"A[] not P(4).cs", 'F', true},
        {"P(1).wait --> P(1).cs", 'F', true}, {"E[] P(1).idle", 'T', false},
        {"A<> P(1).cs", 'F', false},
    };
    const std::pair<const char*, int32_t> hooks[] = {
        {"progress", 2},        {"getStatisticsCollector", 1},
        {"setStatus", 1},       {"setStatus", 2},
        {"setTrace", 1},        {"getFormula", 1},
        {"getPropertyType", 1},
    };
    Loaded model("fischer.xml");
    for (const bool reuse : {true, false}) {
        for (const Case& c : cases) {
            for (const auto& [hook, at] : hooks) {
                SCOPED_TRACE(std::string(c.property) + ", thrown from " + hook + " call " +
                             std::to_string(at) + (reuse ? ", reuse" : ", no reuse"));
                VerifierOptions options = withTraces(reuse);
                options.progress = true;
                ModelChecker checker(&model.document, options);
                HookedJob failing(checker, c.property, hook, at, [] { throw Abort(); });
                if (!c.reportsProgress && std::string(hook) == "progress") {
                    EXPECT_EQ(letter(failing.check()), c.verdict);
                } else {
                    EXPECT_THROW(failing.check(), Abort);
                    if (std::string(hook) != "setStatus" || at != 1) {
                        EXPECT_EQ(letter(failing.statuses.back()), 'E');
                    }
                }
                expectNoStateLost(checker, failing);

                TestJob next(checker, c.property);
                EXPECT_EQ(letter(next.check()), c.verdict);
                expectNoStateLost(checker, next);
            }
        }
    }

    Loaded differences(
        "process P() { clock x, y; state a, b; init a;"
        " trans a -> b { guard x - y <= 2; assign x = 1; }; } system P;");
    VerifierOptions options;
    options.representation = VerifierOptions::bitStateHashing;
    options.extrapolation = VerifierOptions::lowerUpper;
    ModelChecker checker(&differences.document, options);
    HookedJob complaining(checker, "E<> P.b", "error", 1, [] { throw Abort(); });
    EXPECT_THROW(complaining.check(), Abort);
    expectNoStateLost(checker, complaining);
}

}  // namespace
