/*
 * Checks the protocol text helpers on in-memory streams. readBlock splits input at a dot line and
 * leaves the rest unread, writeEscaped doubles each dot and appends the end marker, and writeItems
 * writes each error as a kind, an escaped path, a place line and an escaped message. writeNames
 * ends a name list with a dot, and readBoolean accepts one of four characters. Every test compares
 * exact strings.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "modellang/error.h"
#include "server/protocol_text.h"
#include "verifier/model/protocol_error.h"

namespace {

TEST(ProtocolText, ReadBlockTakesTheLinesUpToADotLine) {
    // Each case gives the input, whether a complete block is expected, and for complete ones the
    // block text and what must remain in the stream afterwards.
    struct Case {
        const char* input;
        bool complete;
        const char* block;
        const char* rest;
    };
    const Case cases[] = {
        {"a\n.\nnext", true, "a\n", "next"},
        {"a\nb\n.\n", true, "a\nb\n", ""},
        // Carriage returns are dropped everywhere, the marker's too.
        {"a\r\n\r\n.\r\n", true, "a\n\n", ""},
        // A "." line right after the command line is content.
        {".\n.\n", true, ".\n", ""},
        {"\n.\n", true, "\n", ""},
        {"a.\n..\n.\n", true, "a.\n..\n", ""},
        // The marker needs its line end.
        {"a\n.", false, "", ""},
        {"a\nb\n", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        std::string block;
        EXPECT_EQ(readBlock(in, block), c.complete) << c.input;
        // For an incomplete block only the result is checked; neither the block nor the stream is
        // compared.
        if (!c.complete) continue;
        EXPECT_EQ(block, c.block) << c.input;
        // Reading all that readBlock left behind shows it consumed exactly up to and including the
        // marker line.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.rest) << c.input;
    }
}

TEST(ProtocolText, WriteEscapedDoublesDotsAndEndsWithADot) {
    // Example: "abc." keeps "abc", doubles its dot to "..", then adds the end marker ".\n", giving
    // "abc...\n".
    const std::pair<const char*, const char*> cases[] = {{"a.b", "a..b.\n"},
                                                         {"", ".\n"},
                                                         {"abc.", "abc...\n"},
                                                         {"..", ".....\n"},
                                                         {"x y", "x y.\n"}};
    for (const auto& [text, escaped] : cases) {
        std::ostringstream out;
        writeEscaped(out, text);
        EXPECT_EQ(out.str(), escaped) << text;
    }
}

TEST(ProtocolText, ItemsCarryEscapedPathAndMessageAndOneBasedColumns) {
    KESTO::error_t error;
    error.start = {100, 0, 3, "/nta/template[1].x"};
    error.end = {100, 0, 3, "/nta/template[1].x"};
    error.position = {104, 108};
    error.message = "$syntax_error: unexpected '.'";
    KESTO::error_t later = error;
    later.end = {120, 0, 4, ""};
    later.position = {110, 121};
    // Without a place in the text, the item is the document's.
    KESTO::error_t nowhere = error;
    nowhere.position = KESTO::position_t();
    std::ostringstream out;
    writeItems(out, "warning", {error, later, nowhere});
    EXPECT_EQ(out.str(),
              "warning\n/nta/template[1]..x.\n3 5 3 9\n$syntax_error: unexpected '..'.\n"
              "warning\n/nta/template[1]..x.\n3 11 4 2\n$syntax_error: unexpected '..'.\n"
              "warning\n/nta.\n0 0 0 0\n$syntax_error: unexpected '..'.\n");
}

TEST(ProtocolText, NamesAreFollowedByABlankEachAndADot) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, ".\n"}, {{"x", "y"}, "x y .\n"}, {{"P.x", "s.f[2]"}, "P.x s.f[2] .\n"}};
    for (const auto& [names, line] : cases) {
        std::ostringstream out;
        writeNames(out, names);
        EXPECT_EQ(out.str(), line);
    }
}

TEST(ProtocolText, ReadBooleanLooksAtOneCharacter) {
    EXPECT_TRUE(readBoolean('T'));
    EXPECT_TRUE(readBoolean('1'));
    EXPECT_FALSE(readBoolean('F'));
    EXPECT_FALSE(readBoolean('0'));
    // Lowercase letters, a blank and NUL must each throw ProtocolError; reaching ADD_FAILURE means
    // no exception was thrown.
    for (char c : {'t', 'f', 'y', ' ', '\0'}) {
        try {
            readBoolean(c);
            ADD_FAILURE() << int(c);
        } catch (const ProtocolError& error) {
            EXPECT_STREQ(error.what(), "Protocol violation: T, F, 0 or 1 expected");
        }
    }
}

}  // namespace
