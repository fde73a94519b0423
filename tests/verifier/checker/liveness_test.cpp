// E[], A<> and --> through the model checker's C++ interface: verdicts under
// every representation, search order and extrapolation, the witnesses'
// traces, the delays within a property, failures, and the state pool after
// long runs.
#include <gtest/gtest.h>

#include <string>

#include "checker_fixture.h"
#include "verifier/checker/path.h"
#include "verifier/model/pooled_state_guard.h"

using namespace fixture;

namespace {

const Verdict VERDICTS[] = {
    // A cycle: the ticker ticks for ever, always before x = 4.
    {"ticker.xml", "E[] true", true},
    {"ticker.xml", "A<> n == 3", true},
    {"ticker.xml", "E[] n != 3", false},
    {"ticker.tm", "A<> Ticker.x > 3", false},
    {"ticker.tm", "n == 1 --> n == 2", true},
    {"ticker.tm", "n == 1 --> n == 0 && Ticker.x > 3", false},
    // A deadlock in b, a cycle through a and b, idling in a for ever.
    {"stuck.xml", "E[] (P.a && P.x < 2) || P.b", true},
    {"stuck.xml", "A<> P.b", false},
    {"stuck.tm", "P.b --> P.a", false},
    {"stuck.tm", "E[] P.a || P.b", true},
    {"stuck.tm", "E[] P.a && P.x < 5", false},
    // A time-lock in wait, an unbounded idle.
    {"timelock.tm", "E[] P.wait", true},
    {"timelock.tm", "E[] not P.done", true},
    {"timelock.xml", "P.idle --> P.idle || P.done", true},
    {"timelock.xml", "P.late --> P.done", true},
    {"timelock.xml", "A<> P.idle", false},
    {"timelock.tm", "P.idle --> P.done", false},
    {"timelock.tm", "E[] P.wait && P.x < 2", false},
    // An approaching train crosses: refuting the cycles takes refinement.
    {"train_gate.xml", "Train(0).Appr --> Train(0).Cross", true, true},
    {"train_gate.xml", "E[] not Lamp.lit", true},
};

bool existential(const char* property) {
    return std::string(property).starts_with("E[]");
}

// Bit-state hashing may miss what it does not find (M); convex hulls and
// lower/upper-bound extrapolation (which liveness properties never allow)
// may find what does not exist (M).
std::string expectedLetters(const Verdict& v, const Setting& setting) {
    const bool found = existential(v.property) == v.holds;
    const std::string exact = v.holds ? "T" : "F";
    if (setting.representation == 2) return found ? exact : "M";
    if (setting.representation == 3 || setting.extrapolation == 4) return found ? "M" : exact + "M";
    return exact;
}

// Every state made for the model checker's system is back in its pool.
void expectPoolComplete(ModelChecker& checker) {
    StatePool& pool = checker.getSystem()->getStatePool();
    EXPECT_EQ(pool.pooledCount(), pool.madeCount());
}

using LivenessVerdicts = CheckerTest;

TEST_F(LivenessVerdicts, AgreeUnderEveryRepresentationOrderAndExtrapolation) {
    expectVerdicts(VERDICTS, expectedLetters,
                   [](ModelChecker& checker, TestJob&) { expectPoolComplete(checker); });
}

// A witness's trace replays from the initial state; a cycle's second part
// leads back to the discrete state where it begins, a path end has none.
struct Witness {
    const char* model;
    const char* property;
    bool cycle;
};

const Witness WITNESSES[] = {
    {"ticker.tm", "E[] true", true},
    {"ticker.tm", "A<> Ticker.x > 3", true},
    {"stuck.tm", "E[] (P.a && P.x < 2) || P.b", false},
    {"stuck.tm", "P.b --> P.a", false},
    {"timelock.tm", "E[] P.wait", false},
    {"timelock.tm", "A<> P.idle", false},
    {"timelock.tm", "P.idle --> P.done", false},
};

TEST_F(LivenessVerdicts, WitnessTracesEndInACycleOrAPathEnd) {
    for (const Witness& w : WITNESSES) {
        SCOPED_TRACE(std::string(w.model) + ": " + w.property);
        Loaded model(w.model);
        VerifierOptions options;
        options.traceKind = 1;
        ModelChecker checker(&model.document, options);
        TestJob job(checker, w.property);
        EXPECT_EQ(letter(job.check()), existential(w.property) ? 'T' : 'F');
        ASSERT_EQ(job.traceCalls, 1);
        const int32_t loop = job.second->length();
        EXPECT_EQ(loop > 0, w.cycle) << loop;

        const TraceRef whole = concatTraces(job.first, job.second);
        PooledStateGuard initial(checker.getSystem()->getInitialState());
        const PathRef last = checker.generateTrace(initial.get(), whole, nullptr);
        ASSERT_NE(last, nullptr);
        int32_t states = 0;
        const SymbolicState* loopStart = nullptr;
        for (Path* step = Path::linkForward(last.get()); step != nullptr; step = step->getNext()) {
            if (states++ == whole->length() - loop) loopStart = step->getState();
        }
        EXPECT_EQ(states, whole->length() + 1);
        ASSERT_NE(loopStart, nullptr);
        if (w.cycle) {
            EXPECT_TRUE(loopStart->equalDiscrete(*last->getState()));
        } else {
            EXPECT_EQ(loopStart, last->getState());
        }
    }
}

// The delay stages keep the search within the property: a non-convex one
// holds up to x = 1 and again from x = 3, but the later part is reached only
// through the gap.
TEST_F(LivenessVerdicts, DelaysStayWithinTheProperty) {
    Loaded model(
        "process P() { clock x; state a, b, c; commit c; init a;"
        " trans a -> b { guard x >= 2; }, a -> c { guard x >= 7; }; }"
        " system P;");
    struct Case {
        const char* property;
        char letter;
    };
    const Case cases[] = {
        {"E[] P.a", 'T'},                            // unbounded in a
        {"E[] P.a && (P.x <= 1 || P.x >= 3)", 'F'},  // the gap ends the delay
        {"E[] P.a && P.x >= 3", 'F'},                // the start misses the property
        {"E[] P.a && P.x <= 1", 'F'},                // delays leave the property
        {"E[] (P.a && P.x < 7) || P.b", 'T'},        // b is unbounded
        {"E[] (P.a && (P.x <= 1 || P.x >= 3)) || P.c", 'F'},
        {"E[] (P.a && P.x <= 8) || P.c", 'T'},  // committed c deadlocks
        {"A<> P.b || P.c", 'F'},                // idling in a
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        ModelChecker checker(&model.document, VerifierOptions());
        TestJob job(checker, c.property);
        EXPECT_EQ(letter(job.check()), c.letter);
        expectPoolComplete(checker);
    }
}

// An evaluation error in the middle of a search gives the error status and
// leaves the checker and its states in order for the next query.
TEST_F(LivenessVerdicts, EvaluationErrorsLeaveThePoolComplete) {
    Loaded model(
        "int[0,3] n; process P() { clock x; state a { x <= 1 }, b { x <= 1 }, c { x <= 1 };"
        " init a; trans a -> b { guard x >= 1; assign n = 1, x = 0; },"
        " b -> c { guard 10 / (n - 1) > 0; }, c -> a { }; } system P;");
    ModelChecker checker(&model.document, VerifierOptions());
    for (const char* property : {"E[] true", "A<> P.c", "P.b --> P.c"}) {
        SCOPED_TRACE(property);
        TestJob failing(checker, property);
        EXPECT_EQ(letter(failing.check()), 'E');
        expectPoolComplete(checker);
        model.document.clearErrors();
        TestJob next(checker, "A<> P.b");
        EXPECT_EQ(letter(next.check()), 'T');
        expectPoolComplete(checker);
    }
}

// Many queries with witnesses of every kind give back every state they
// take: the pool's count of states made stays where the first round left it.
TEST_F(LivenessVerdicts, LongRunsGiveEveryStateBack) {
    for (const char* file : {"ticker.tm", "stuck.tm", "timelock.tm"}) {
        SCOPED_TRACE(file);
        Loaded model(file);
        VerifierOptions options;
        options.traceKind = 1;
        options.reuse = true;
        ModelChecker checker(&model.document, options);
        uint32_t made = 0;
        for (int32_t round = 0; round < 20; ++round) {
            for (const char* property : {"E[] true", "A<> false", "true --> false"}) {
                TestJob job(checker, property);
                job.check();
            }
            expectPoolComplete(checker);
            if (round == 0) made = checker.getSystem()->getStatePool().madeCount();
        }
        EXPECT_EQ(checker.getSystem()->getStatePool().madeCount(), made);
    }
}

}  // namespace
