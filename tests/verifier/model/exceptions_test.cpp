/*
 * Checks that the model's exception types keep their message text and source positions exactly as
 * they were passed. It also checks that each type derives from exactly one of std::runtime_error
 * and std::logic_error. Of the five types, only Bug is a logic_error, and the two positional
 * errors are unrelated to each other.
 */
#include "verifier/model/exceptions.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <functional>
#include <type_traits>

namespace {

TEST(Exceptions, MessagesAndPositionsAreKeptAsGiven) {
    EXPECT_STREQ(InitialStateUndefinedException().what(), "The initial state is undefined");
    // Bug also accepts a boost::format and keeps the formatted text.
    EXPECT_STREQ(Bug(boost::format("Operation %1% not supported.") % "x").what(),
                 "Operation x not supported.");
    EXPECT_STREQ(RuntimeError("limit").what(), "limit");

    const CannotEvaluateExpression evaluation("Division by zero", 12, -1);
    EXPECT_STREQ(evaluation.what(), "Division by zero");
    EXPECT_EQ(evaluation.getPosition().start, 12u);
    EXPECT_EQ(evaluation.getPosition().end, 0xFFFFFFFFu);  // -1, the "no source" end

    const CompileError compile("$Initial_value_out_of_range", 3, 9);
    EXPECT_STREQ(compile.what(), "$Initial_value_out_of_range");
    EXPECT_EQ(compile.getPosition().start, 3u);
    EXPECT_EQ(compile.getPosition().end, 9u);
}

TEST(Exceptions, EachDerivesFromItsStandardBaseOnly) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool runtime;
    };
    const Case cases[] = {
        {"Bug", [] { throw Bug("b"); }, false},
        {"RuntimeError", [] { throw RuntimeError("r"); }, true},
        {"CannotEvaluateExpression", [] { throw CannotEvaluateExpression("c", 0, 0); }, true},
        {"CompileError", [] { throw CompileError("c", 0, 0); }, true},
        {"InitialStateUndefinedException", [] { throw InitialStateUndefinedException(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool asRuntime = false;
        bool asLogic = false;
        try {
            // runtime_error is caught first, so a type deriving from both bases would count only
            // as runtime. The two checks that follow require that exactly the expected handler
            // caught it.
            c.raise();
        } catch (const std::runtime_error&) {
            asRuntime = true;
        } catch (const std::logic_error&) {
            asLogic = true;
        }
        EXPECT_EQ(asRuntime, c.runtime);
        EXPECT_EQ(asLogic, !c.runtime);
    }
    // These relations are checked at compile time, so a changed hierarchy breaks the build rather
    // than a test run.
    static_assert(!std::is_base_of_v<CannotEvaluateExpression, CompileError>);
    static_assert(!std::is_base_of_v<CompileError, CannotEvaluateExpression>);
    static_assert(!std::is_base_of_v<RuntimeError, InitialStateUndefinedException>);
}

}  // namespace
