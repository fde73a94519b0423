// Expressions as deep as the builders allow are read, type-checked and
// released; one level deeper they give one positioned error and no crash, in
// models and in properties, however long the input.
#include <gtest/gtest.h>

#include <string>

#include "checking_property_builder.h"
#include "document_items.h"
#include "modellang/parser/parser.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace KESTO;

namespace {

constexpr uint32_t LIMIT = ExpressionBuilder::MAX_EXPRESSION_DEPTH;

// Line 1 of every model; a model case is line 2.
const char* const PRELUDE = "clock x; int i; chan c[2];\n";

// A case's line has its expression at '@': `open`, then 1 + 1 + ... + 1
// nested to the left, then `close`; `levels` is what the expression adds
// above that sum.
struct Case {
    const char* line;
    const char* open;
    const char* close;
    uint32_t levels;
};

const Case MODELS[] = {
    {"int v = @; process Q() { state s; init s; } system Q;", "", "", 0},
    {"int w[2] = @; process Q() { state s; init s; } system Q;", "{", ", 0}", 1},
    {"int f() { return @; } process Q() { state s; init s; } system Q;", "", "", 0},
    {"process Q() { state s { @ }; init s; } system Q;", "", " >= 0", 1},
    {"process Q() { state s, t; init s; trans s -> t { guard @; }; } system Q;", "x <= ", "", 1},
    {"process Q() { state s, t; init s; trans s -> t { sync @!; }; } system Q;", "c[", "]", 1},
    {"process Q() { state s, t; init s; trans s -> t { assign @; }; } system Q;", "i = ", "", 1},
};

const Case PROPERTIES[] = {
    {"@", "E<> ", " > 0", 2},
    {"@", "", " > 0 --> x > 1", 2},
};

std::string expression(const Case& c, uint32_t terms) {
    std::string text = std::string(c.open) + "1";
    for (uint32_t i = 1; i < terms; ++i) text += " + 1";
    return text + c.close;
}

std::string line(const Case& c, const std::string& expression) {
    std::string text = c.line;
    return text.replace(text.find('@'), 1, expression);
}

std::vector<std::string> model(const Case& c, uint32_t terms) {
    TimedAutomataSystem document;
    const std::string text = PRELUDE + line(c, expression(c, terms));
    const bool clean = loadTextModel(text.c_str(), &document, true);
    EXPECT_EQ(clean, document.getErrors().empty());
    return documentItems(document);
}

std::vector<std::string> property(const Case& c, uint32_t terms) {
    TimedAutomataSystem document;
    const std::string text = PRELUDE + std::string("process P() { state s; init s; } system P;");
    EXPECT_TRUE(loadTextModel(text.c_str(), &document, true));
    CheckingPropertyBuilder builder(&document);
    EXPECT_EQ(parsePropertyText(line(c, expression(c, terms)).c_str(), &builder), 0);
    return documentItems(document);
}

// The range of the case's whole expression, with `terms` in its sum.
std::string range(const Case& c, uint32_t terms, uint32_t row) {
    const size_t start = std::string(c.line).find('@') + 1;
    const std::string end = std::to_string(start + expression(c, terms).size());
    return std::to_string(row) + ":" + std::to_string(start) + "-" + std::to_string(row) + ":" +
           end;
}

const char* const TOO_DEEP = "$Expression_is_too_deeply_nested";

// The check that follows the parse finds the constant that took the too deep
// node's place, which is no formula.
std::vector<std::string> propertyErrors(const std::string& range) {
    return {"error " + range + " " + TOO_DEEP,
            "error " + range + " $Property_must_be_a_valid_formula"};
}

TEST(ExpressionDepth, ModelsAtAndPastTheLimit) {
    for (const Case& c : MODELS) {
        SCOPED_TRACE(c.line);
        const uint32_t terms = LIMIT - c.levels;
        EXPECT_EQ(model(c, terms), std::vector<std::string>{});
        EXPECT_EQ(model(c, terms + 1),
                  std::vector<std::string>{"error " + range(c, terms + 1, 2) + " " + TOO_DEEP});
    }
}

TEST(ExpressionDepth, PropertiesAtAndPastTheLimit) {
    for (const Case& c : PROPERTIES) {
        SCOPED_TRACE(c.line);
        const uint32_t terms = LIMIT - c.levels;
        EXPECT_EQ(property(c, terms), std::vector<std::string>{});
        EXPECT_EQ(property(c, terms + 1), propertyErrors(range(c, terms + 1, 1)));
    }
}

// A left-nested chain of 90,000 terms (about 350 KB of text) would be far too
// deep for the type checker and for the release of its nodes.
TEST(ExpressionDepth, LongChainsGiveOneError) {
    const uint32_t terms = 90000;
    EXPECT_EQ(model(MODELS[0], terms),
              std::vector<std::string>{"error " + range(MODELS[0], LIMIT + 1, 2) + " " + TOO_DEEP});
    // Here the sum itself is the first to nest too deep.
    EXPECT_EQ(property(PROPERTIES[0], terms),
              propertyErrors(range({"E<> @", "", "", 0}, LIMIT + 1, 1)));
}

}  // namespace
