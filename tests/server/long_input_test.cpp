#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "server_process.h"
#include "session_fixture.h"

namespace {

using session::error;
using session::expectSession;
using session::load;
using session::testModel;
using session::unknown;

const std::size_t megabytes10 = 10 << 20;

// Lines far longer than any buffer of the protocol: each is answered and the
// server goes on.
TEST(LongInput, LinesOfTenMegabytes) {
    const std::string line(megabytes10, '7');
    const std::string fischer = load(testModel("fischer"));
    const std::string accepted = session::testModelAccepted("fischer");
    expectSession(line + "\ngetInitialState\n",
                  unknown(line.substr(0, 18)) + error("No system received"));
    expectSession("setOptions\norder " + line + "\n.\n", error("Syntax error") + unknown("."));
    expectSession(fischer + "getTransitions\n" + line + "\n.\n",
                  accepted + error("Bad integer value") + unknown("."));
    // A property of 10 MB, most of it a comment; an identifier of 1 MB,
    // beyond the scanner's limit.
    expectSession(
        fischer + session::check("E<> P(1).cs /*" + line + "*/") +
            session::check("E<> " + std::string(1 << 20, 'a')),
        accepted + "ok\nT\n-1 0 \n" + error("$Identifier_is_too_long._Limit_length_is_4000."));
}

TEST(LongInput, AModelOfTenMegabytes) {
    std::string comments;
    for (int k = 0; k < 10; ++k) comments += "<!--" + std::string(1 << 20, 'a') + "-->\n";
    std::string fischer = testModel("fischer");
    fischer.insert(fischer.find("<nta>") + 5, comments);
    expectSession(load(fischer), session::testModelAccepted("fischer"));
    // Cut short, it ended early: the check of its end meets no limit that the
    // read does not meet.
    fischer.insert(fischer.find("<nta>") + 5, "<!--" + std::string(2 << 20, 'a') + "-->\n");
    expectSession(load(fischer.substr(0, fischer.size() - 20)) + "getInitialState\n",
                  error("Unexpected end of XML document") + error("No system received"));
}

// A text node past the XML library's limit is its error, with its place (the
// column where the library gave up, which depends on its version as its words
// do).
TEST(LongInput, ATextNodeBeyondTheLibrarysLimit) {
    int status = -1;
    const std::string answers = runSession(
        load("<nta><declaration>int v;" + std::string(megabytes10, ' ') + "</declaration></nta>"),
        status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(answers.starts_with(session::banner)) << answers;
    EXPECT_TRUE(std::regex_match(answers.substr(std::strlen(session::banner)),
                                 std::regex(R"(error\nXML error at line 1, column [1-9][0-9]*: )"
                                            R"([^\n]+\n\.\n)")))
        << answers;
}

}  // namespace
