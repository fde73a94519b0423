/*
 * Runs the server over whole sessions of standard input, comparing every byte it writes after the
 * banner as well as its exit status. One table covers how the command loop splits, cuts and
 * rejects lines. Another test checks the version answer by its shape. The last leaves the server
 * inside each kind of multi-line input and shows that an empty line, a dot and version bring it
 * back in step. Expected answers are built with the session fixture's helpers.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "server_process.h"
#include "session_fixture.h"

namespace {

using session::accepted;
using session::banner;
using session::error;
using session::load;
using session::state;
using session::unknown;
using namespace std::string_literals;

// The answer of getOptionsInfo, a fixed line.
const std::string optionsInfo =
    "ok\n<?xml version='1..0' encoding='UTF-8'?><server>"
    "<option name='order' type='choice' default='0' display='m_option_searchOrder'>"
    "<choice name='0' display='m_option_breadthFirst'/>"
    "<choice name='1' display='m_option_depthFirst'/>"
    "<choice name='2' display='m_option_randomDepthFirst'/></option>"
    "<option name='reduction' type='choice' default='1' display='m_option_reduction'>"
    "<choice name='0' display='m_option_none'/><choice name='1' display='m_option_conservative'/>"
    "<choice name='2' display='m_option_aggressive'/></option>"
    "<option name='representation' type='choice' default='0' display='m_option_representation'>"
    "<choice name='0' display='m_option_DBM'/><choice name='1' display='m_option_compact'/>"
    "<choice name='2' display='m_option_underApproximation'/>"
    "<choice name='3' display='m_option_overApproximation'/></option>"
    "<option name='trace' type='choice' default='0' display='m_option_trace'>"
    "<choice name='0' display='m_option_none'/><choice name='1' display='m_option_some'/>"
    "<choice name='2' display='m_option_shortest'/><choice name='3' display='m_option_fastest'/>"
    "</option>"
    "<option name='extrapolation' type='choice' default='0' display='m_option_extrapolation'>"
    "<choice name='0' display='m_option_automatic'/><choice name='1' display='m_option_none'/>"
    "<choice name='2' display='m_option_difference'/><choice name='3' display='m_option_local'/>"
    "<choice name='4' display='m_option_lowerUpper'/></option>"
    "<option name='hashsize' type='choice' default='27' display='m_option_hashSize'>"
    "<choice name='25' display='4MB'/><choice name='27' display='16MB'/>"
    "<choice name='29' display='64MB'/><choice name='31' display='256MB'/>"
    "<choice name='32' display='512MB'/></option>"
    "<option name='reuse' type='boolean' default='1' display='m_option_reuse'/></server>.\n";

// Each session holds a name for failure messages, the raw input, the exact output after the
// banner, and the exit status the run must end with.
struct Session {
    const char* name;
    std::string input;
    std::string answers;  // after the banner
    int status;
};

TEST(CommandLoop, SessionsAnswerByteForByte) {
    // The cases trace the loop's line rules. A line is cut at 18 characters, so the rest of
    // getOptionsInfo.getOptionsInfo is dropped and the next line still runs. A trailing blank or
    // carriage return makes quit unknown. A NUL byte anywhere in a line gives an error instead of
    // a lookup; the s suffix keeps those embedded NULs in the string.
    const Session sessions[] = {
        {"end of input at once", "", "", 0},
        {"quit ends without an answer", "quit\ngetOptionsInfo\n", "", 0},
        {"a last command without a line end runs", "getOptionsInfo", optionsInfo, 0},
        {"empty lines answer nothing", "\n\n\ngetOptionsInfo\n\n", optionsInfo, 0},
        {"words that are almost quit", "Quit\nquit \nquit\r\nqui\nquitquit\n",
         unknown("Quit") + unknown("quit ") + unknown("quit\r") + unknown("qui") +
             unknown("quitquit"),
         0},
        {"a 16-character word is no command", "getInitialStates\n", unknown("getInitialStates"), 0},
        {"a handler's error leaves the loop running", "getInitialState\ngetOptionsInfo\n",
         session::error("No system received") + optionsInfo, 0},
        {"a line is cut to 18 characters and its rest dropped",
         "getOptionsInfo.getOptionsInfo\ngetOptionsInfo\n",
         unknown("getOptionsInfo.get") + optionsInfo, 0},
        {"a word of command length with a weightless fourth character", "abcdefghijklmn\n",
         unknown("abcdefghijklmn"), 0},
        {"blanks and other bytes in an unknown line", " version\nver\tsion\n",
         unknown(" version") + unknown("ver\tsion"), 0},
        {"a NUL byte is in no command word", "vers\0ion\nquit\0\ngetOptionsInfo\n"s,
         error("NUL byte in command line") + error("NUL byte in command line") + optionsInfo, 0},
    };
    // status starts at -1, which is none of the expected statuses, so the status check cannot pass
    // merely because status kept its starting value.
    for (const Session& s : sessions) {
        int status = -1;
        EXPECT_EQ(runSession(s.input, status), banner + s.answers) << s.name;
        EXPECT_EQ(status, s.status) << s.name;
    }
}

// This output is not cut, so the pattern covers the banner's lines as well. Only the shape of the
// version line is fixed: an edition in parentheses, version numbers separated by doubled dots, a
// capitalised word with a four-digit number, and a closing "-- server...".
TEST(CommandLoop, VersionNamesEditionProductVersionAndRelease) {
    int status = -1;
    const std::string answers = runSession("version\n", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::regex_match(
        answers, std::regex("ok\n\\.\nok\n\\([A-Za-z]+\\) TEMPRA version [0-9]+(\\.\\.[0-9]+)+, "
                            "[A-Z][a-z]+ [0-9]{4} -- server\\.\\.\\.\n")))
        << answers;
}

// A client that has lost its place sends an empty line, a line "." and
// "version": wherever the server was, the answers end with the version's,
// and the next command is answered as usual. Inside a model or a property
// the empty line is a line of the text, which the "." ends; inside an option
// block or a state the empty line is refused, and the "." is a command.
TEST(CommandLoop, AnEmptyLineADotAndVersionBringAClientBackInStep) {
    // The model declares v and a clock x, with an edge from idle to a. Every place ends with
    // getInitialState on this model, so its final answer is known in advance.
    const std::string model = session::model("int v = 1;", {{"idle"}, {"a", "x <= 4"}},
                                             {{"idle", "a", "x <= 5", "x = 0"}}, "clock x;");
    int status = -1;
    // This is the version answer alone, cut from a session that asks only for it.
    const std::string version =
        runSession("version\n", status).substr(std::string_view(banner).size());
    struct Place {
        const char* name;
        const char* cut;      // the input that leaves the server there
        std::string answers;  // before the version's
    };
    // Outside any multi-line input, a "." line is simply an unknown command.
    const std::string dot = unknown(".");
    // Each cut leaves the server inside one kind of input. The answers listed are what the empty
    // line and the "." give there. For example, in an option block the empty line is refused with
    // a syntax error, and the "." is then answered as an unknown command.
    const Place places[] = {
        {"between commands", "", dot},
        {"model text, before its first line", "newXMLSystem2\n",
         error("Unexpected end of XML document")},
        {"model text, after a line", "newXMLSystem2\n<nta>\n",
         error("Unexpected end of XML document")},
        {"property, before its first line", "modelCheck\n",
         error("Can only handle one property at a time")},
        {"property, after a line", "modelCheck\nE<> P.a and\n",
         error("syntax error, unexpected '\\n'")},
        {"option block", "setOptions\ntrace 1\n", error("Syntax error") + dot},
        {"state, locations", "getTransitions\n", error("Bad integer value") + dot},
        {"state, end of the locations", "getTransitions\n0\n",
         error("No terminating . after control state") + dot},
        {"state, constraint group after i", "getTransitions\n0\n.\n0\n",
         error("Bad integer value") + dot},
        {"state, constraint group after j", "getTransitions\n0\n.\n0\n1\n",
         error("Bad integer value") + dot},
        {"state, end of a constraint group", "getTransitions\n0\n.\n0\n1\n0\n",
         error("No terminating . after constraint") + dot},
        {"state, between constraint groups", "getTransitions\n0\n.\n0\n1\n0\n.\n",
         error("Bad integer value") + dot},
        {"state, variables", "getTransitions\n0\n.\n.\n", error("Bad integer value") + dot},
        {"state, end of the variables", "getTransitions\n0\n.\n.\n1\n",
         error("No terminating . after integer assignment") + dot},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        // The model is loaded first, so the accepted answer opens every expected output. The final
        // getInitialState shows that the next command after version is answered as usual.
        session::expectSession(load(model) + p.cut + "\n.\nversion\ngetInitialState\n",
                               accepted("v .", "t(0) P.x .", "P\nP\n.\n") + p.answers + version +
                                   "ok\n" + state({0}, {{0, 1, 0}}, {1}));
    }
}

}  // namespace
