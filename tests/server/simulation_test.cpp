#include <gtest/gtest.h>

#include <string>

#include "session_fixture.h"

namespace {

using session::accepted;
using session::error;
using session::expectSession;
using session::Group;
using session::load;
using session::state;
using session::transition;
using session::unknown;
using namespace std::string_literals;

// One process P with a clock x and a global v = 1. From idle (no invariant)
// edge 1 goes to a (invariant x <= 4) under x <= 5, resetting x; edge 2 to b
// (invariant x <= 1) under x >= 3, which no successor survives; edge 3 back
// to idle under v == 0. From a, edge 4 goes to idle under 10 / v == 10.
const std::string steps =
    "<nta><declaration>int v = 1;</declaration><template><name>P</name><declaration>clock "
    "x;</declaration><location id=\"i\"><name>idle</name></location><location "
    "id=\"a\"><name>a</name><label kind=\"invariant\">x &lt;= 4</label></location><location "
    "id=\"b\"><name>b</name><label kind=\"invariant\">x &lt;= 1</label></location><init "
    "ref=\"i\"/><transition><source ref=\"i\"/><target ref=\"a\"/><label kind=\"guard\">x &lt;= "
    "5</label><label kind=\"assignment\">x = 0</label></transition><transition><source "
    "ref=\"i\"/><target ref=\"b\"/><label kind=\"guard\">x &gt;= "
    "3</label></transition><transition><source ref=\"i\"/><target ref=\"i\"/><label "
    "kind=\"guard\">v == 0</label></transition><transition><source ref=\"a\"/><target "
    "ref=\"i\"/><label kind=\"guard\">10 / v == 10</label></transition></template><system>system "
    "P;</system></nta>";
const std::string stepsAccepted = accepted("v .", "t(0) P.x .", "P\nP\n.\n");

// Clock bounds on the wire: x <= c is (1, 0, 2c), x > c is (0, 1, -2c + 1).
const std::string initial = state({0}, {{0, 1, 0}}, {1});
const std::string inA = state({1}, {{0, 1, 0}, {1, 0, 8}}, {1});

TEST(Simulation, InitialStateAndTransitionItems) {
    const std::string answers = stepsAccepted + "ok\n" + initial +
                                // Edge 1: the source under its guard, then the target.
                                "ok\n0\n" + state({0}, {{0, 1, 0}, {1, 0, 10}}, {1}) +
                                transition({{0, 1}}) + inA +
                                // Edge 2: no target; the source under its own guard.
                                "2\n" + state({0}, {{0, 1, -6}}, {1}) + transition({{0, 2}}) +
                                // Beyond x = 5 nothing is enabled, now or later.
                                "1\n" + state({0}, {{0, 1, -9}}, {1}) + ".\n" +
                                // The target of edge 1 sent back: edge 4, no deadlock.
                                "ok\n0\n" + inA + transition({{0, 4}}) + initial + ".\n" +
                                // The same state with v = 0: edge 4's guard divides by zero.
                                "ok\n3\n.\n";
    expectSession(load(steps) + "getInitialState\n" + "getTransitions\n" + initial +
                      "getTransitions\n" + inA + "getTransitions\n" +
                      state({1}, {{0, 1, 0}, {1, 0, 8}}, {0}),
                  answers);
}

TEST(Simulation, CommittedInitialStateIsNotDelayedAndZoneFormats) {
    // x and y in a committed location: both 0.
    const std::string xml =
        "<nta><declaration>clock x, y;</declaration><template><name>P</name><location "
        "id=\"c\"><name>c</name><committed/></location><location "
        "id=\"d\"><name>d</name></location><init ref=\"c\"/><transition><source ref=\"c\"/><target "
        "ref=\"d\"/><label kind=\"assignment\">y = 0</label></transition></template><system>system "
        "P;</system></nta>";
    expectSession(
        load(xml) + "getInitialState\n" + session::options({"zoneFormat 0"}) + "getInitialState\n",
        accepted(".", "t(0) x y .", "P\nP\n.\n") + "ok\n" +
            state({0}, {{0, 1, 0}, {1, 2, 0}, {2, 0, 0}}, {}) + "ok\n.\nok\n" +
            state({0},
                  {{0, 0, 0},
                   {0, 1, 0},
                   {0, 2, 0},
                   {1, 0, 0},
                   {1, 1, 0},
                   {1, 2, 0},
                   {2, 0, 0},
                   {2, 1, 0},
                   {2, 2, 0}},
                  {}));
}

TEST(Simulation, AStateWithAnEmptyZoneHasNoItems) {
    const std::string contradicting = state({0}, {{1, 0, 2}, {0, 1, -4}, {1, 0, 8}}, {1});
    expectSession(load(steps) + "getTransitions\n" + contradicting, stepsAccepted + "ok\n.\n");
}

TEST(Simulation, MalformedStatesAreErrorsAndTheirRestIsReadAsCommands) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"x\n", "Bad integer value"},
        {"-1\n", "Bad control state"},
        {"3\n", "State inconsistent with current system"},
        {"0\n0\n", "No terminating . after control state"},
        {"0\n.\r\n", "No terminating . after control state"},
        {"0\n.\n-1\n", "Bad constraint"},
        // There are two clocks: t(0) and P.x.
        {"0\n.\n2\n", "State inconsistent with current system"},
        {"0\n.\n1\n2\n", "State inconsistent with current system"},
        {"0\n.\n1\n0\n-2147483648\n", "Bad constraint"},
        {"0\n.\n1\n0\n10\nx\n", "No terminating . after constraint"},
        {"0\n.\n.\n.\n", "Bad integer value"},
        {"0\n.\n.\n1\n1\n", "No terminating . after integer assignment"},
        {"0\n.\n.\n" + std::string(200, '1') + "\n", "Bad integer value"},
        {"0\n.\n.\n1\0\n"s, "NUL byte in state"},
        // A number fills its line.
        {"0x1\n", "Bad integer value"},
        {"0\n.\n1 2\n", "Bad integer value"},
        {"0\n.\n1\n0\n1e3\n", "Bad integer value"},
        {"0\n.\n.\n1abc\n", "Bad integer value"},
        // v is an int: [-32768, 32767].
        {"0\n.\n.\n40000\n", "Value of v is out of range"},
        {"0\n.\n.\n-2147483648\n", "Value of v is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectSession(load(steps) + "getTransitions\n" + c.text + ".\n",
                      stepsAccepted + error(c.message) + unknown("."));
    }
}

TEST(Simulation, WithoutAModelTheStateIsReadAsCommands) {
    expectSession("getTransitions\n0\n.\n",
                  error("No system received") + unknown("0") + unknown("."));
}

}  // namespace
