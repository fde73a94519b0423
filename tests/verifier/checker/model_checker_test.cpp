// The model checker through its C++ interface, on the models of
// tests/models: verdicts under every representation, search order and
// extrapolation, traces, failures, configuration and reuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker_fixture.h"

using namespace fixture;

namespace {

struct Verdict {
    const char* model;
    const char* property;
    bool holds;
    // Without extrapolation the model's zones grow for long: the exhaustive
    // search is left out there.
    bool slowWithoutExtrapolation = false;
};

const Verdict VERDICTS[] = {
    {"fischer.tm", "A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j",
     true},
    {"fischer.tm", "E<> P(1).cs", true},
    {"fischer.tm", "A[] not deadlock", true},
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

struct Setting {
    int32_t representation;
    int32_t order;
    int32_t extrapolation;
};

// The defaults, then each other representation, search order and
// extrapolation with the defaults for the rest.
const Setting SETTINGS[] = {
    {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0},
    {1, 2, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4},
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
    for (const Verdict& v : VERDICTS) {
        Loaded model(v.model);
        for (const Setting& setting : SETTINGS) {
            if (v.slowWithoutExtrapolation && setting.extrapolation == 1) continue;
            SCOPED_TRACE(std::string(v.model) + ": " + v.property + ", representation " +
                         std::to_string(setting.representation) + ", order " +
                         std::to_string(setting.order) + ", extrapolation " +
                         std::to_string(setting.extrapolation));
            VerifierOptions options;
            options.representation = setting.representation;
            options.order = setting.order;
            options.extrapolation = setting.extrapolation;
            options.hashSize = 22;
            ModelChecker checker(&model.document, options);
            TestJob job(checker, v.property);
            const char got = letter(job.check());
            EXPECT_NE(expectedLetters(v, setting).find(got), std::string::npos) << got;
            EXPECT_EQ(job.statuses.front(), JobStatus::running);
        }
    }
}

}  // namespace
