/*
 * Tests the scanner by running strings, and one file stream, through kesto_lex with a
 * RecordingBuilder. The checks cover token codes, token values, piece-relative locations, line
 * entries and the reports each input yields. scan() is the shared driver, and its order of calls
 * matters: make the buffer, call scannerBegin, start a piece with beginText, lex until 0, then
 * call scannerEnd before deleting the buffer. Each test uses a fresh builder, so errors and line
 * entries never leak from one case into another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "modellang/parser/grammar.h"
#include "modellang/parser/keywords.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/scanner.h"
#include "recording_builder.h"

namespace {

using namespace KESTO;

// One scanned token, copied out of kesto_lval and kesto_lloc right after its kesto_lex call,
// before the next call can change them.
struct Token {
    int code;
    std::string text;
    int32_t number;
    uint32_t start;  // relative to the piece's first position
    // One past the token's last character: for "T x" the name x gives start 2 and end 3.
    uint32_t end;
};

// Scans a text to its end as one piece.
std::vector<Token> scan(RecordingBuilder& builder, const char* text, int32_t syntax) {
    // Makes the scanner read from text, up to its terminating zero.
    YY_BUFFER_STATE buffer = kesto__scan_string(text);
    // Must come before the first kesto_lex, because the syntax decides which words are keywords
    // and whether line ends become tokens.
    scannerBegin(&builder, syntax);
    // Starts a piece with an empty path; builder.base() is its first position, and the token
    // offsets below are measured from it.
    beginText(&builder, "");
    std::vector<Token> tokens;
    // A code of 0 means the input is used up.
    for (int code; (code = kesto_lex()) != 0;) {
        // The text is not read for T_NAT tokens, whose value is in number.
        tokens.push_back({code, code == T_NAT ? "" : kesto_lval.text, kesto_lval.number,
                          kesto_lloc.start - builder.base(), kesto_lloc.end - builder.base()});
    }
    // Ends the scan before the buffer goes; UnclosedCommentEndsTheInput checks that the next piece
    // starts in the normal condition again.
    scannerEnd();
    kesto__delete_buffer(buffer);
    return tokens;
}

// Keeps only the codes; the builder, with its reports and line entries, is dropped on return.
std::vector<int> codes(const char* text, int32_t syntax = SYNTAX_NEW) {
    RecordingBuilder builder;
    std::vector<int> result;
    for (const Token& token : scan(builder, text, syntax)) result.push_back(token.code);
    return result;
}

TEST(ScannerTest, Tokens) {
    struct Case {
        const char* text;
        int32_t syntax;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"A[]", SYNTAX_NEW, {T_AG}},
        {"A [ ]", SYNTAX_NEW, {'A', '[', ']'}},
        {"A<5", SYNTAX_NEW, {'A', T_LT, T_NAT}},
        {"E<> E[] A<> -->", SYNTAX_PROPERTY, {T_EF, T_EG, T_AF, T_LEADSTO}},
        {"E A U W", SYNTAX_NEW, {T_ID, 'A', 'U', 'W'}},
        {"x = 5; x := 5", SYNTAX_NEW, {T_ID, T_ASSIGNMENT, T_NAT, ';', T_ID, T_ASSIGNMENT, T_NAT}},
        {"-u-> -u-x --> --",
         SYNTAX_NEW,
         {T_UNCONTROL_ARROW, T_MINUS, T_ID, T_MINUS, T_ID, T_LEADSTO, T_DECREMENT}},
        {"a =< b => c", SYNTAX_OLD, {T_ID, T_LEQ, T_ID, T_GEQ, T_ID}},
        {"<<= >>= <? >? << >> <= >= == != ++ -> '",
         SYNTAX_NEW,
         {T_ASSLSHIFT, T_ASSRSHIFT, T_MIN, T_MAX, T_LSHIFT, T_RSHIFT, T_LEQ, T_GEQ, T_EQ, T_NEQ,
          T_INCREMENT, T_ARROW, '\''}},
        {"/* a /* b */ c", SYNTAX_NEW, {T_ID}},
        {"a // b */ c\nd", SYNTAX_NEW, {T_ID, T_ID}},
        {"a \\  \nb", SYNTAX_NEW, {T_ID, T_ID}},
        {"a\r\n\nb\n\n", SYNTAX_PROPERTY, {T_ID, '\n', '\n', T_ID, '\n'}},
        {"a\nb", SYNTAX_NEW, {T_ID, T_ID}},
        {"break continue switch case control", SYNTAX_NEW, {T_ID, T_ID, T_ID, T_ID, T_ID}},
        {"control", SYNTAX_PROPERTY, {T_ID}},
        {"const", SYNTAX_OLD, {T_OLDCONST}},
        {"const", SYNTAX_NEW, {T_CONST}},
        {"const", SYNTAX_PROPERTY, {T_ID}},
        {"deadlock", SYNTAX_NEW, {T_ID}},
        {"deadlock", SYNTAX_PROPERTY, {T_DEADLOCK}},
        {"select struct", SYNTAX_OLD, {T_ID, T_ID}},
        {"select struct", SYNTAX_NEW, {T_SELECT, T_STRUCT}},
        {"a#b$c 1a", SYNTAX_NEW, {T_ID, T_NAT, T_ID}},
    };
    // Streaming the text names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(codes(c.text, c.syntax), c.codes) << c.text;
}

// In the new syntax "=<" and "=>" are unknown, unlike the old one. A lone carriage return is
// unknown too, and a two-byte non-ASCII sequence gives one T_ERROR per byte.
TEST(ScannerTest, UnknownSymbolsAreReportedAndScanningGoesOn) {
    struct Case {
        const char* text;
        std::vector<int> codes;  // each T_ERROR comes with one report
    };
    const Case cases[] = {
        {"a =< b", {T_ID, T_ERROR, T_ID}},
        {"a => b", {T_ID, T_ERROR, T_ID}},
        {"#a", {T_ERROR, T_ID}},
        {"a\rb", {T_ID, T_ERROR, T_ID}},
        {"\"@`~\\", {T_ERROR, T_ERROR, T_ERROR, T_ERROR, T_ERROR}},
        {"\xc3\xa9", {T_ERROR, T_ERROR}},
    };
    for (const Case& c : cases) {
        RecordingBuilder builder;
        std::vector<int> result;
        for (const Token& token : scan(builder, c.text, SYNTAX_NEW)) result.push_back(token.code);
        EXPECT_EQ(result, c.codes) << c.text;
        // The number of T_ERROR codes expected is also the number of reports expected, all with
        // the same message.
        size_t unknown = std::count(c.codes.begin(), c.codes.end(), T_ERROR);
        EXPECT_EQ(builder.errors(), std::vector<std::string>(unknown, "error($Unknown_symbol)"))
            << c.text;
    }
}

TEST(ScannerTest, ValuesAndLocations) {
    RecordingBuilder builder;
    // Registering "T" as a type makes the scanner return T_TYPENAME for it instead of T_ID.
    builder.types.insert("T");
    std::vector<Token> tokens = scan(builder, "T x\n  007 2147483647", SYNTAX_NEW);
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].code, T_TYPENAME);
    EXPECT_EQ(tokens[1].code, T_ID);
    EXPECT_EQ(tokens[1].text, "x");
    EXPECT_EQ(tokens[1].start, 2u);
    EXPECT_EQ(tokens[1].end, 3u);
    EXPECT_EQ(tokens[2].number, 7);
    EXPECT_EQ(tokens[2].start, 6u);
    // The largest value that passes without a report.
    EXPECT_EQ(tokens[3].number, 2147483647);
    EXPECT_TRUE(builder.errors().empty());

    // One entry per line start, at the first character of the new line.
    ASSERT_EQ(builder.lines.size(), 2u);
    EXPECT_EQ(builder.lines[1].line, 2u);
    EXPECT_EQ(builder.lines[1].offset, 4u);
    EXPECT_EQ(builder.lines[1].position, builder.base() + 4);
}

TEST(ScannerTest, LineEntries) {
    struct Case {
        const char* text;
        std::vector<uint32_t> lines;    // line numbers of the entries
        std::vector<uint32_t> offsets;  // their offsets in the piece
    };
    const Case cases[] = {
        {"x\ny", {1, 2}, {0, 2}},
        {"x\n\n\ny", {1, 4}, {0, 4}},      // a run of line ends is one entry
        {"// note\r\nx", {1, 2}, {0, 9}},  // the carriage return belongs to the comment
        {"a\r\n\r\nb", {1, 3}, {0, 5}},
        {"a \\ \nb", {1, 2}, {0, 5}},      // continuation
        {"/* a\nb */ c", {1, 2}, {0, 5}},  // inside a comment
    };
    for (const Case& c : cases) {
        RecordingBuilder builder;
        scan(builder, c.text, SYNTAX_NEW);
        std::vector<uint32_t> lines, offsets;
        for (const LineEntry& entry : builder.lines) {
            lines.push_back(entry.line);
            offsets.push_back(entry.offset);
            // Every entry's absolute position is base plus its offset.
            EXPECT_EQ(entry.position, builder.base() + entry.offset) << c.text;
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(offsets, c.offsets) << c.text;
    }
}

TEST(ScannerTest, LongNamesAndNumbersAreCutWithOneError) {
    RecordingBuilder builder;
    // One character over the 4000 limit.
    std::string name(4001, 'n');
    // 2147483648 is one past the largest accepted number.
    std::vector<Token> tokens = scan(builder, (name + " 2147483648").c_str(), SYNTAX_NEW);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].text, std::string(4000, 'n'));
    EXPECT_EQ(tokens[1].code, T_NAT);
    EXPECT_EQ(tokens[1].number, 2147483647);
    EXPECT_EQ(builder.errors(),
              (std::vector<std::string>{"error($Identifier_is_too_long._Limit_length_is_4000.)",
                                        "error($Number_is_too_large._Limit_is_2147483647.)"}));

    RecordingBuilder digits;
    // Twenty-three digits still clamp to the limit with a single report, so the accumulated value
    // does not wrap.
    tokens = scan(digits, "99999999999999999999999", SYNTAX_NEW);
    EXPECT_EQ(tokens.at(0).number, 2147483647);
    EXPECT_EQ(digits.errors().size(), 1u);
}

TEST(ScannerTest, UnclosedCommentEndsTheInput) {
    RecordingBuilder builder;
    // Makes log() add "@start-end" to each report.
    builder.withPositions = true;
    // The "//" stretch inside the comment swallows its "*/".
    EXPECT_TRUE(scan(builder, "/* a // b */ c\n", SYNTAX_NEW).empty());
    // Reported at the last text matched inside the comment: the line end.
    EXPECT_EQ(builder.log(), "error($Comment_not_closed)@14-15");
    // The next piece starts in the normal condition.
    EXPECT_EQ(codes("a"), std::vector<int>{T_ID});
}

// Each entry pairs a token with a mask; the masks are compared as given.
TEST(ScannerTest, KeywordTable) {
    struct Case {
        const char* word;
        int token;
        int32_t mask;
    };
    const Case cases[] = {
        {"or", T_KW_OR, 7},
        {"not", T_KW_NOT, 7},
        {"trans", T_TRANS, 3},
        {"do", T_DO, 2},
        {"and", T_KW_AND, 7},
        {"state", T_STATE, 3},
        {"int", T_INT, 7},
        {"else", T_ELSE, 2},
        {"const", T_CONST, 3},
        {"scalar", T_SCALAR, 7},
        {"control", T_CONTROL, 20},
        {"for", T_FOR, 2},
        {"sync", T_SYNC, 3},
        {"forall", T_FORALL, 6},
        {"process", T_PROCESS, 3},
        {"init", T_INIT, 3},
        {"false", T_FALSE, 7},
        {"select", T_SELECT, 2},
        {"if", T_IF, 2},
        {"true", T_TRUE, 7},
        {"clock", T_CLOCK, 3},
        {"return", T_RETURN, 2},
        {"priority", T_PRIORITY, 3},
        {"meta", T_META, 2},
        {"struct", T_STRUCT, 2},
        {"deadlock", T_DEADLOCK, 4},
        {"bool", T_BOOL, 3},
        {"system", T_SYSTEM, 3},
        {"typedef", T_TYPEDEF, 2},
        {"progress", T_PROGRESS, 2},
        {"chan", T_CHAN, 3},
        {"imply", T_KW_IMPLY, 7},
        {"assign", T_ASSIGN, 3},
        {"void", T_VOID, 3},
        {"while", T_WHILE, 2},
        {"exists", T_EXISTS, 6},
        {"default", T_DEFAULT, 2},
        {"broadcast", T_BROADCAST, 3},
        {"guard", T_GUARD, 3},
        {"urgent", T_URGENT, 3},
        {"after_update", T_AFTER, 2},
        {"commit", T_COMMIT, 3},
        {"before_update", T_BEFORE, 2},
    };
    for (const Case& c : cases) {
        // Lookup takes an explicit length, and the word must match that length exactly.
        const keyword_t* entry = findKeyword(c.word, std::string(c.word).size());
        ASSERT_NE(entry, nullptr) << c.word;
        EXPECT_EQ(entry->token, c.token) << c.word;
        EXPECT_EQ(entry->mask, c.mask) << c.word;
    }
    // Near misses, a longer word with a keyword prefix, "break", and a word with a leading
    // non-ASCII byte all give nullptr.
    for (const char* word : {"x", "ors", "nota", "commits", "break", "before_updates", "\xf0or"}) {
        EXPECT_EQ(findKeyword(word, std::string(word).size()), nullptr) << word;
    }
    // A keyword at the start of a longer text is not the text.
    EXPECT_EQ(findKeyword("forall", 3)->token, T_FOR);

    // isKeyword takes a combination of syntax flags.
    EXPECT_TRUE(isKeyword("control", SYNTAX_OLD | SYNTAX_PROPERTY));
    EXPECT_TRUE(isKeyword("deadlock", SYNTAX_OLD | SYNTAX_PROPERTY));
    EXPECT_FALSE(isKeyword("select", SYNTAX_OLD | SYNTAX_PROPERTY));
    EXPECT_TRUE(isKeyword("select", SYNTAX_NEW));
}

TEST(ScannerTest, StreamsAreReadInBlocks) {
    // More than one buffer of text, and one name longer than the buffer.
    std::string text;
    // 3000 copies of "abcdef " make 21000 characters, more than one 16384-byte block.
    for (int i = 0; i < 3000; ++i) text += "abcdef ";
    // A 20000-character name, longer than the block and over the 4000 limit.
    text += std::string(20000, 'z') + " end";
    FILE* file = std::tmpfile();
    // tmpfile can fail; ASSERT ends the test so the null file is not used.
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    // Writing left the file at its end, so reading must start again from the beginning.
    std::rewind(file);

    RecordingBuilder builder;
    YY_BUFFER_STATE buffer = kesto__create_buffer(file, 16384);
    // Creating the buffer does not select it; switching does.
    kesto__switch_to_buffer(buffer);
    scannerBegin(&builder, SYNTAX_NEW);
    beginText(&builder, "");
    int count = 0;
    std::string last;
    // The loop counts every token and keeps the text of the last one.
    for (int code; (code = kesto_lex()) != 0; ++count) last = kesto_lval.text;
    scannerEnd();
    kesto__delete_buffer(buffer);
    std::fclose(file);

    // 3000 short names, the long one and "end".
    EXPECT_EQ(count, 3002);
    EXPECT_EQ(last, "end");
    // The single report is expected from the over-long name.
    EXPECT_EQ(builder.errors().size(), 1u);
}

}  // namespace
