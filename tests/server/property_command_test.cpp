#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_process.h"
#include "session_fixture.h"

namespace {

using session::accepted;
using session::check;
using session::error;
using session::expectSession;
using session::load;
using session::options;
using session::state;
using session::testModel;
using session::transition;
using session::unknown;
using session::verdict;
using namespace std::string_literals;

// Process P with clock x and v = 1: from idle (no invariant) to a
// (invariant x <= 4) under x <= 5, resetting x; to b (invariant x <= 1) under
// x >= 3, which no successor survives. Beyond x = 5, idle is a deadlock.
const std::string steps =
    session::model("int v = 1;", {{"idle"}, {"a", "x <= 4"}, {"b", "x <= 1"}},
                   {{"idle", "a", "x <= 5", "x = 0"}, {"idle", "b", "x >= 3"}}, "clock x;");
const std::string stepsAccepted = accepted("v .", "t(0) P.x .", "P\nP\n.\n");
const std::string initial = state({0}, {{0, 1, 0}}, {1});
const std::string inA = state({1}, {{0, 1, 0}, {1, 0, 8}}, {1});

TEST(PropertyCommand, VerdictsWithoutTrace) {
    struct Case {
        const char* property;
        const char* letter;
    };
    const Case cases[] = {
        {"E<> P.a", "T"},
        {"E<> P.b", "F"},
        {"A[] P.idle", "F"},
        {"A[] v == 1", "T"},
        {"E<> deadlock", "T"},
        {"A[] not deadlock", "F"},
        // Evaluation and compilation of the property fail: no text.
        {"E<> 10 / (v - 1) == 0", "E"},
        {"E<> P.x > 2000000000", "E"},
    };
    std::string input = load(steps);
    std::string answers = stepsAccepted;
    for (const Case& c : cases) {
        input += check(c.property);
        answers += verdict(c.letter);
    }
    expectSession(input, answers);
}

TEST(PropertyCommand, TracesFromTheInitialStateToTheGoal) {
    // The trace's states list their minimal constraints whatever the zone
    // format.
    const std::string toA = "1 0\n" + initial + transition({{0, 1}}) + inA + ".\n";
    expectSession(load(steps) + options({"trace 1", "zoneFormat 0"}) + check("E<> P.a") +
                      check("A[] P.idle") + check("A[] v == 1") + check("E<> deadlock"),
                  stepsAccepted + "ok\n.\n" + "ok\nT\n" + toA + "ok\nF\n" + toA + verdict("T") +
                      "ok\nT\n0 0\n" + initial + ".\n");
}

TEST(PropertyCommand, OptimalTracesHideTheirClockAndCounter) {
    // "#tau" measures the time of a fastest trace, "#depth" the length of a
    // shortest one: neither is listed nor written.
    const std::string toA = "1 0\n" + initial + transition({{0, 1}}) + inA + ".\n";
    for (const char* trace : {"trace 2", "trace 3"}) {
        SCOPED_TRACE(trace);
        expectSession(options({trace}) + load(steps) + "getInitialState\n" + check("E<> P.a"),
                      "ok\n.\n" + stepsAccepted + "ok\n" + initial + "ok\nT\n" + toA);
    }
}

TEST(PropertyCommand, FaultyPropertiesAreErrorsAndTheNextOneIsChecked) {
    struct Case {
        std::string block;
        const char* message;
    };
    const Case cases[] = {
        {"E<> P.a and", "syntax error, unexpected '\\n'"},
        // Cut at the NUL byte, it would hold.
        {"E<> P.a\0 and false"s, "NUL byte in property"},
        {"E<> P.a\nE<> P.b", "Can only handle one property at a time"},
        {"", "Can only handle one property at a time"},
        {"E<> P.c", "P $has_no_member_named c"},
        {"A[ P.idle U P.a ]", "$Invalid_property_type"},
        {"A[ P.idle W P.a ]", "$Invalid_property_type"},
        {"E[] deadlock", "$Cannot_handle_deadlock_predicate_in_E[],_A<>,_and_-->_formula"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        expectSession(load(steps) + check(c.block) + check("E<> P.a"),
                      stepsAccepted + error(c.message) + verdict("T"));
    }
}

TEST(PropertyCommand, WithoutAModelOrItsEndLine) {
    // Without a model, the block's lines come to the command loop.
    expectSession(check("E<> P.a"),
                  error("No system received") + unknown("E<> P.a") + unknown("."));
    expectSession(load(steps) + "modelCheck\nE<> P.a\n",
                  stepsAccepted + error("Protocol violation when receiving property"));
}

TEST(PropertyCommand, FastestTracesAreRefusedForClockDifferences) {
    const std::string differences =
        session::model("clock x, y;", {{"c"}, {"d"}}, {{"c", "d", "x - y < 1"}});
    expectSession(load(differences) + options({"trace 3"}) + check("E<> P.d") +
                      options({"trace 0"}) + check("E<> P.d"),
                  accepted(".", "t(0) x y .", "P\nP\n.\n") + "ok\n.\n" +
                      error("$Cannot_find_slowest_or_fastest_trace_for_models_with_difference_"
                            "constraints") +
                      unknown("E<> P.d") + unknown(".") + "ok\n.\n" + verdict("T"));
}

TEST(PropertyCommand, VerdictsOnTheTestModels) {
    struct Case {
        const char* model;
        const char* property;
        const char* letter;
    };
    const Case cases[] = {
        {"fischer", "A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j", "T"},
        {"fischer", "E<> P(1).cs", "T"},
        {"fischer", "A[] not deadlock", "T"},
        {"train_gate", "E<> Lamp.lit", "T"},
        {"train_gate", "A[] not deadlock", "T"},
        {"train_gate",
         "A[] forall (i : id_t) forall (j : id_t) Train(i).Cross && Train(j).Cross imply i == j",
         "T"},
        {"dispatch", "E<> forall (w : worker_t) Worker(w).busy", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        int status = -1;
        const std::string answers =
            runSession(load(testModel(c.model)) + check(c.property), status);
        EXPECT_TRUE(answers.ends_with("\n.\n" + verdict(c.letter))) << answers;
        EXPECT_EQ(status, 0);
    }
}

// Extrapolation and the deadlock tests can meet a clock bound beyond the zone
// range, as a guard or an invariant can, and so can the trace of a verdict,
// rebuilt without the search's abstractions: the check ends with the
// verdict E and no trace, whatever the search, the extrapolation and the
// trace.
TEST(PropertyCommand, ClockBoundsBeyondTheRangeAreEvaluationErrors) {
    const std::string beyond = "1073741822";
    // Past x >= M, splitting along y - x >= M needs y >= 2M.
    const std::string split = session::model("clock x, y, z;", {{"L0"}, {"L1"}, {"L2"}, {"L3"}},
                                             {{"L0", "L1", "", "x = 0"},
                                              {"L1", "L2", "y - x >= " + beyond},
                                              {"L2", "L3", "x >= " + beyond}});
    // L0's zones, where extrapolation leaves x unbounded, are split along
    // x - z < M, which bounds x by M + 30.
    const std::string diagonal = session::model("clock x, y, z;", {{"L0", "z <= 30"}, {"L1"}},
                                                {{"L0", "L0"}, {"L1", "L0", "x - z < " + beyond}});
    // In L3 only x >= 5 bounds x: dropping x <= M leaves x <= z + 3 <= M + 3.
    const std::string lateLowerBound = session::model("clock x, y, z;",
                                                      {{"L0", "z <= 0"},
                                                       {"L1", "x <= 3"},
                                                       {"L2", "x <= 30"},
                                                       {"L3", "y <= 1073741792 && z <= " + beyond},
                                                       {"L4"}},
                                                      {{"L0", "L1", "", "x = 0"},
                                                       {"L1", "L2", "x <= 3", "z = 0"},
                                                       {"L2", "L3", "x <= 30", "y = 0"},
                                                       {"L3", "L4", "x >= 5 && z >= " + beyond}});
    // In L1, y >= M: taking the loop's enabling zone z < M - 1 out of L1's
    // zone leaves a piece that needs a bound beyond the range.
    const std::string deadlock = session::model(
        "clock x, y, z;", {{"L0"}, {"L1"}, {"L2", "y <= 5"}},
        {{"L0", "L1", "", "z = 0, y = " + beyond}, {"L1", "L1", "z < 1073741821"}, {"L1", "L2"}});
    // In L1, y - x >= H (H = 2^29): the valuations that time takes out of
    // x <= H have y > 2H, beyond the range.
    const std::string delayed = session::model("clock x, y, z;", {{"L0"}, {"L1"}},
                                               {{"L0", "L1", "y >= 536870912", "x = 0"}});
    // Each step waits until y = H (H = 2^29): the search abstracts x away, but
    // along the trace x >= 2H after the second step, beyond the range.
    const std::string stretched = session::model(
        "clock x, y, z;", {{"L0", "y <= 536870912"}, {"L1", "y <= 536870912"}, {"L2"}, {"L3"}},
        {{"L0", "L1", "y >= 536870912", "y = 0"},
         {"L1", "L2", "y >= 536870912", "y = 0"},
         {"L2", "L3"}});
    struct Case {
        const std::string& model;
        const char* option;
        const char* property;
    };
    std::vector<Case> cases = {
        {split, "extrapolation 0", "E<> P.L3"},
        {split, "extrapolation 0", "A[] not P.L3"},
        {split, "extrapolation 2", "E<> P.L3"},
        {diagonal, "extrapolation 0", "E[] P.L0"},
        {diagonal, "extrapolation 0", "A<> P.L1"},
        {diagonal, "extrapolation 0", "P.L0 --> P.L1"},
        {diagonal, "extrapolation 0", "A[] not deadlock"},
        {lateLowerBound, "extrapolation 0", "E<> P.L4"},
        {lateLowerBound, "extrapolation 0", "E[] not P.L4"},
        {lateLowerBound, "extrapolation 0", "P.L0 --> P.L4"},
        {lateLowerBound, "extrapolation 3", "E<> P.L4"},
        {lateLowerBound, "extrapolation 4", "E<> P.L4"},
        {deadlock, "extrapolation 2", "E<> deadlock"},
        {deadlock, "extrapolation 2", "A[] not deadlock"},
        {deadlock, "extrapolation 2", "P.L1 --> P.L2"},
        {delayed, "extrapolation 1", "P.L1 --> x > 536870912"},
        {delayed, "extrapolation 1", "E[] x <= 536870912"},
        {delayed, "extrapolation 1", "A<> x > 536870912"},
    };
    // Without a trace, the first two hold and the others do not.
    for (const char* trace : {"trace 1", "trace 2", "trace 3"}) {
        for (const char* property :
             {"E<> P.L3", "E[] not P.L3", "A[] not P.L3", "A<> P.L3", "P.L0 --> P.L3"}) {
            cases.push_back({stretched, trace, property});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + ": " + c.property);
        expectSession(load(c.model) + options({c.option}) + check(c.property),
                      accepted(".", "t(0) x y z .", "P\nP\n.\n") + "ok\n.\n" + verdict("E"));
    }
}

}  // namespace
