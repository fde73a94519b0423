/*
 * Checks the defaults of AbstractBuilder through a builder that overrides only the three required
 * hooks. Unsupported calls throw NotSupportedException with a message naming the call, while done
 * and setPosition are accepted without a throw. handleError formats its message and reports it at
 * the position set last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modellang/parser/abstract_builder.h"
#include "modellang/parser/not_supported_exception.h"

namespace {

// Overrides only what every builder must define.
class BareBuilder : public KESTO::AbstractBuilder {
public:
    using AbstractBuilder::handleError;
    // The last message and its position, kept for the tests to read.
    std::string lastError;
    KESTO::position_t errorPosition;

    void addPosition(uint32_t, uint32_t, uint32_t, const std::string&) override {}
    void handleError(const std::string& message) override {
        lastError = message;
        // position is the builder's current range, set through setPosition.
        errorPosition = position;
    }
    void handleWarning(const std::string&) override {}
};

// Runs call on a fresh builder and returns the exception text, or "accepted" when nothing is
// thrown. Any other exception propagates.
std::string refusal(const std::function<void(BareBuilder&)>& call) {
    BareBuilder builder;
    try {
        call(builder);
    } catch (const KESTO::NotSupportedException& e) {
        return e.what();
    }
    return "accepted";
}

TEST(AbstractBuilderTest, RefusesWhatABuilderDoesNotOverride) {
    using B = BareBuilder;
    EXPECT_EQ(refusal([](B& b) { b.typeBool(0); }), "typeBool is not supported");
    EXPECT_EQ(refusal([](B& b) { b.typeDuplicate(); }), "typeDuplicate is not supported");
    EXPECT_EQ(refusal([](B& b) { b.exprNar(1); }), "exprNar is not supported");
    EXPECT_EQ(refusal([](B& b) { b.declInitialieserList(2); }),
              "declInitialieserList is not supported");
    // blockBegin and blockEnd report under the names procBegin and procEnd. The next three calls
    // report only the bare name.
    EXPECT_EQ(refusal([](B& b) { b.blockBegin(); }), "procBegin is not supported");
    EXPECT_EQ(refusal([](B& b) { b.blockEnd(); }), "procEnd is not supported");
    EXPECT_EQ(refusal([](B& b) { b.property(); }), "property");
    EXPECT_EQ(refusal([](B& b) { b.procPriority("P"); }), "procPriority");
    EXPECT_EQ(refusal([](B& b) { b.defaultChanPriority(); }), "defaultChanPriority");
    EXPECT_EQ(refusal([](B& b) { b.done(); }), "accepted");
    EXPECT_EQ(refusal([](B& b) { b.setPosition(1, 2); }), "accepted");

    BareBuilder builder;
    // Lookups of types and locations answer false by default.
    EXPECT_FALSE(builder.isType("int"));
    EXPECT_FALSE(builder.isLocation("s0"));
}

TEST(AbstractBuilderTest, ReportsAtTheCurrentRange) {
    BareBuilder builder;
    builder.handleError("%s", "first");
    // Before any setPosition, the range runs from 0 to 0xFFFFFFFF.
    EXPECT_EQ(builder.errorPosition.start, 0u);
    EXPECT_EQ(builder.errorPosition.end, 0xFFFFFFFFu);

    builder.setPosition(5, 9);
    builder.handleError("%s", "second");
    EXPECT_EQ(builder.errorPosition.start, 5u);
    EXPECT_EQ(builder.errorPosition.end, 9u);
}

TEST(AbstractBuilderTest, FormattedReportsKeepTheFirst255Characters) {
    BareBuilder builder;
    std::string text(300, 'x');
    // The formatted text is cut to 255 characters, so the trailing "!" is lost.
    builder.handleError("%s!", text.c_str());
    EXPECT_EQ(builder.lastError, std::string(255, 'x'));

    // Text given as the argument arrives unchanged, conversions included.
    builder.handleError("%s", "%n%s%d");
    EXPECT_EQ(builder.lastError, "%n%s%d");
}

}  // namespace
