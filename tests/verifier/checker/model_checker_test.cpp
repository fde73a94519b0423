// The model checker through its C++ interface, on the models of
// tests/models: verdicts under every representation, search order and
// extrapolation, traces, failures, configuration and reuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_fixture.h"
#include "verifier/checker/cost_functions.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"

using namespace fixture;

namespace {

const Verdict VERDICTS[] = {
    {"fischer.tm", "A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j", true,
     true},
    {"fischer.tm", "E<> P(1).cs", true},
    {"fischer.tm", "A[] not deadlock", true, true},
    {"fischer.tm", "E<> P(1).cs && P(2).cs", false},
    {"train_gate.xml", "E<> Lamp.lit", true},
    {"train_gate.xml", "A[] not deadlock", true, true},
    {"handover_old.xml", "A[] (R.got imply buf == 1)", true},
    {"handover_old.xml", "E<> S.sent && R.got", false},
    {"dispatch.xml", "E<> forall (w : worker_t) Worker(w).busy", true},
    {"dispatch.xml", "A[] forall (w : worker_t) ws[w].earned < 3", false},
    {"ticker.xml", "A[] not deadlock", true},
    {"ticker.xml", "E<> n == 3", true},
    {"ticker.xml", "E<> Ticker.x > 4", false},
    {"stuck.xml", "E<> deadlock", true},
    {"stuck.xml", "A[] not deadlock", false},
    {"stuck.xml", "A[] (deadlock imply P.b && P.x >= 2)", true},
    {"stuck.xml", "E<> deadlock && P.x < 2", false},
};

// The letters a setting may answer: the exact verdict unless it
// approximates. Bit-state hashing may miss what it does not find (M); convex
// hulls, and lower/upper-bound extrapolation for the deadlock predicate, may
// find what does not exist (M), and the latter may find deadlocks even where
// there are none.
std::string expectedLetters(const Verdict& v, const Setting& setting) {
    const bool universal = std::string(v.property).starts_with("A[]");
    const bool found = universal != v.holds;
    const std::string exact = v.holds ? "T" : "F";
    const bool spuriousDeadlocks =
        setting.extrapolation == 4 && std::string(v.property).find("deadlock") != std::string::npos;
    if (setting.representation == 2) return found ? exact : "M";
    if (setting.representation == 3 || spuriousDeadlocks) {
        if (found) return "M";
        return spuriousDeadlocks ? exact + "M" : exact;
    }
    return exact;
}

using ModelCheckerVerdicts = CheckerTest;

TEST_F(ModelCheckerVerdicts, AgreeUnderEveryRepresentationOrderAndExtrapolation) {
    expectVerdicts(VERDICTS, expectedLetters, [](ModelChecker&, TestJob& job) {
        EXPECT_EQ(job.statuses.front(), JobStatus::running);
    });
}

// A trace has one state more than transitions, follows the trace's
// transitions and ends in a state that satisfies the property checked for;
// optimal traces are as short or as fast as the model allows.
struct TraceCase {
    const char* model;
    const char* property;
    int32_t traceKind;
    int32_t criterion;
    int32_t order;
    int32_t length;  // -1: any
};

const TraceCase TRACES[] = {
    {"fischer.tm", "E<> P(1).cs", 1, 0, 0, 3},
    {"fischer.tm", "E<> P(1).idle", 1, 0, 0, 0},
    {"train_gate.xml", "E<> Lamp.lit", 1, 0, 1, -1},
    {"handover_old.tm", "E<> R.got", 1, 0, 0, 2},
    {"stuck.tm", "E<> deadlock", 1, 0, 0, 1},
    {"stuck.tm", "A[] not deadlock", 1, 0, 2, -1},
    {"dispatch.tm", "A[] forall (w : worker_t) ws[w].earned < 3", 1, 0, 1, -1},
    {"ticker.tm", "E<> n == 3", 2, 3, 1, 3},
    {"ticker.tm", "E<> n == 3", 2, 1, 0, 3},
};

TEST_F(ModelCheckerVerdicts, TracesLeadFromTheInitialStateToTheGoal) {
    for (const TraceCase& c : TRACES) {
        SCOPED_TRACE(std::string(c.model) + ": " + c.property + ", criterion " +
                     std::to_string(c.criterion));
        Loaded model(c.model);
        VerifierOptions options;
        options.traceKind = c.traceKind;
        options.criterion = c.criterion;
        options.order = c.order;
        ModelChecker checker(&model.document, options);
        TestJob job(checker, c.property);
        EXPECT_EQ(letter(job.check()), job.record.type == PropertyType::reachable ? 'T' : 'F');
        ASSERT_EQ(job.traceCalls, 1);
        EXPECT_EQ(job.second->length(), 0);
        const int32_t length = job.first->length();
        if (c.length != -1) {
            EXPECT_EQ(length, c.length);
        }

        const PathRef& last = job.last;
        ASSERT_NE(last, nullptr);
        int32_t states = 0;
        job.first->reset();
        for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
            ++states;
            if (step->getPrev() == nullptr) continue;
            ASSERT_FALSE(job.first->atEnd());
            EXPECT_EQ(step->getEdges().get(), job.first->current().get());
            job.first->next();
        }
        EXPECT_EQ(states, length + 1);
        const PooledStateGuard end(last->getState()->clone());
        EXPECT_EQ(checker.compileProperty(&job)->evaluate(end.get()), 1);
        if (c.criterion == 1) {
            // Three ticks, each at least 1 time unit after the last.
            EXPECT_EQ(elapsedTimeCost(last->getState()), 3);
        }
    }
}

TEST_F(ModelCheckerVerdicts, NoTraceWithoutATraceKindOrWhenTheSearchOverApproximates) {
    Loaded model("stuck.tm");
    for (const int32_t representation : {1, 3}) {
        VerifierOptions options;
        options.representation = representation;
        options.traceKind = representation == 1 ? 0 : 1;
        ModelChecker checker(&model.document, options);
        TestJob job(checker, "A[] not deadlock");
        EXPECT_EQ(letter(job.check()), representation == 1 ? 'F' : 'M');
        EXPECT_EQ(job.traceCalls, 0);
    }
}

// What goes wrong answers E, with the message in the document where it
// belongs there, or leaves the run.
TEST_F(ModelCheckerVerdicts, FailuresGiveTheErrorStatus) {
    Loaded model(
        "int[0,3] n; process P() { clock x; state a, b; init a; trans a -> b { guard n > 0; }; }"
        " system P;");
    struct Failure {
        const char* property;
        const char* message;
    };
    for (const Failure& f : {Failure{"E<> 10 / n == 1", "Division by zero"},
                             Failure{"E<> P.x > 2000000000", "$Out_of_range_clock_constraint"}}) {
        SCOPED_TRACE(f.property);
        model.document.clearErrors();
        ModelChecker checker(&model.document, VerifierOptions());
        TestJob job(checker, f.property);
        EXPECT_EQ(letter(job.check()), 'E');
        ASSERT_TRUE(model.document.hasErrors());
        EXPECT_EQ(model.document.getErrors()[0].message, f.message);
        // A later property is checked as usual.
        model.document.clearErrors();
        TestJob next(checker, "E<> P.b");
        EXPECT_EQ(letter(next.check()), 'F');
    }
    model.document.clearErrors();

    {
        VerifierOptions options;
        options.representation = 2;
        options.extrapolation = 4;
        ModelChecker checker(&model.document, options);
        TestJob job(checker, "A[] not deadlock");
        job.check();
        EXPECT_EQ(job.complaints,
                  (std::vector<std::string>{
                      "$Cannot_use_under-approximation_for_system_with_expressions_over_clock_"
                      "differences_and_non-zero_assignments_to_clocks"}));
        EXPECT_EQ(job.statuses, (std::vector<int32_t>{JobStatus::running}));
    }
    {
        ModelChecker checker(&model.document, VerifierOptions());
        TestJob job(checker, "E[] P.a");
        const ExpressionRef expression = checker.compileProperty(&job);
        EXPECT_THROW(checker.createQuery(expression, PropertyType::leadsTo + 1), Bug);
        // The property type is refused before the run.
        job.record.type = PropertyType::leadsTo + 1;
        EXPECT_THROW(job.check(), Bug);
        EXPECT_EQ(job.statuses, (std::vector<int32_t>{JobStatus::error}));
    }
}

}  // namespace
