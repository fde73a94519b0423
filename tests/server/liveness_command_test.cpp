// modelCheck of E[], A<> and --> over the protocol: verdicts on models with a
// cycle (ticker), a deadlock (stuck), a time-lock and an unbounded location
// (timelock); the lengths line of witness traces; models with priorities.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "server_process.h"
#include "session_fixture.h"

namespace {

using session::check;
using session::error;
using session::load;
using session::options;
using session::testModel;

struct Case {
    const char* model;
    const char* property;
    const char* letter;
    // With a trace: whether the witness ends in a cycle (the lengths line's
    // second number is not 0) or in a deadlock or unbounded delay.
    bool cycle;
};

const Case CASES[] = {
    {"ticker", "E[] true", "T", true},
    {"ticker", "A<> Ticker.x > 3", "F", true},
    {"ticker", "A<> n == 3", "T"},
    {"ticker", "n == 1 --> n == 2", "T"},
    {"ticker", "n == 1 --> n == 0 && Ticker.x > 3", "F", true},
    {"stuck", "E[] (P.a && P.x < 2) || P.b", "T", false},
    {"stuck", "P.b --> P.a", "F", false},
    {"stuck", "A<> P.b", "F", false},
    {"timelock", "E[] P.wait", "T", false},
    {"timelock", "A<> P.idle", "F", false},
    {"timelock", "P.idle --> P.done", "F", false},
    {"timelock", "P.idle --> P.idle || P.done", "T"},
    {"timelock", "E[] P.wait && P.x < 2", "F"},
};

// The modelCheck answer at the end of a session's answers: its lines after
// "ok" (the last "ok" line: traces hold none).
std::string lastCheckAnswer(const std::string& answers) {
    const std::size_t at = answers.rfind("ok\n");
    return at == std::string::npos ? "" : answers.substr(at + 3);
}

TEST(LivenessCommand, VerdictsWithoutTrace) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.model) + ": " + c.property);
        int status = -1;
        const std::string answers =
            runSession(load(testModel(c.model)) + check(c.property), status);
        EXPECT_EQ(lastCheckAnswer(answers), std::string(c.letter) + "\n-1 0 \n");
        EXPECT_EQ(status, 0);
    }
}

// A trace of L transitions, the last L2 of which close a cycle (0 for a
// deadlock or an unbounded delay): L + 1 states, L transitions and the end
// line.
TEST(LivenessCommand, TracesShowALoopForCyclesOnly) {
    for (const Case& c : CASES) {
        const bool found = (std::string(c.property).starts_with("E[]")) == (c.letter[0] == 'T');
        if (!found) continue;
        SCOPED_TRACE(std::string(c.model) + ": " + c.property);
        int status = -1;
        const std::string answers =
            runSession(options({"trace 1"}) + load(testModel(c.model)) + check(c.property), status);
        std::istringstream answer(lastCheckAnswer(answers));
        std::string letter;
        int total = -1;
        int loop = -1;
        answer >> letter >> total >> loop;
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(loop > 0, c.cycle) << loop;
        EXPECT_LE(loop, total);
        EXPECT_GE(loop, 0);
        EXPECT_TRUE(answers.ends_with("\n.\n.\n")) << answers;
        EXPECT_EQ(status, 0);
    }
}

TEST(LivenessCommand, ModelsWithPrioritiesRefuseThem) {
    const std::string refused =
        error("$Cannot_handle_A<>,_E[],_and_-->_formula_for_models_with_priorities");
    for (const char* property : {"E[] true", "A<> true", "true --> true"}) {
        SCOPED_TRACE(property);
        int status = -1;
        const std::string answers =
            runSession(load(testModel("dispatch")) + check(property) + check("E<> true"), status);
        EXPECT_TRUE(answers.ends_with(refused + "ok\nT\n-1 0 \n")) << answers;
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
