// The compile driver: the location count, errors, the system's updates, the
// debug listing, and the question whether updates set clocks above 0.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/compiler/compile_only_dump.h"
#include "verifier/compiler/compiler_switches.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/trivial_expressions.h"

using namespace fixture;

namespace {

// T has 3 locations per member, and its free parameters give 3 × 4 = 12 members, so 36 locations.
// Adding U's one gives 37 locations and 13 processes.
TEST_F(CompilerTest, LocationCountMultipliesOverFreeParameters) {
    CompiledGlobals model(R"(
process T(const int[0,2] a, const int[1,4] b) { state s0, s1, s2; init s0; }
process U() { state s; init s; }
system T, U;
)",
                          false);
    base::Ref<System> system = model.compiler->compile();
    // Capacity equal to size means the location list is expected to be reserved to the exact
    // count.
    EXPECT_EQ(system->getLocations().capacity(), 37u);
    EXPECT_EQ(system->getLocations().size(), 37u);
    EXPECT_EQ(system->getProcessCount(), 13u);
}

TEST_F(CompilerTest, CompileErrors) {
    struct Case {
        const char* text;
        const char* message;
        const char* at;  // the expression at fault; null when none is
    };
    // 65536 × 65536 members would wrap a 32-bit count to 0. 65536 members of one location each are
    // already one too many.
    const std::vector<Case> cases = {
        // 2^32 members: the count must not wrap.
        {"process T(const int[0,65535] a, const int[0,65535] b) { state s; init s; } system T;",
         "Cannot handle systems with more than 65535 locations", nullptr},
        {"process T(const int[0,65535] a) { state s; init s; } system T;",
         "Cannot handle systems with more than 65535 locations", nullptr},
        {"const int zero = 0; int v = 1 / zero; process T() { state s; init s; } system T;",
         "Division by zero", "1 / zero"},
        {"clock x; const int big = 1073741823;"
         "process T() { state s { x <= big }; init s; } system T;",
         "$Out_of_range_clock_constraint", "x <= big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledGlobals model(c.text, false);
        // thrown already fails the test when nothing is thrown, so the case is just skipped.
        auto error = thrown<CompileError>([&] { model.compiler->compile(); });
        if (!error) continue;
        EXPECT_STREQ(error->what(), c.message);
        if (c.at) {
            // The error's start is mapped, through the line that holds it, to an index into
            // c.text, so the substring is the text the error points at.
            const KESTO::position_t at = error->getPosition();
            const KESTO::Positions::line_t line = model.document.findPosition(at.start);
            EXPECT_EQ(std::string(c.text).substr(at.start - line.position + line.offset,
                                                 at.end - at.start),
                      c.at);
        }
    }
}

TEST_F(CompilerTest, UpdatesBeforeAndAfterEveryTransition) {
    CompiledGlobals model(R"(
int g, h;
before_update { g = g + 1 }
after_update { h = g * 10 }
process T() { state s; init s; }
system T;
)",
                          false);
    base::Ref<System> system = model.compiler->compile();
    // Room for the two integers g and h, both 0 at first.
    RecordingState state(2);
    Edge* const none[] = {nullptr};
    // The edge array holds only its ending nullptr. before_update makes g 0 + 1 = 1, then
    // after_update makes h 1 × 10 = 10.
    system->applyUpdates(&state, none);
    EXPECT_EQ(state.integers, (std::vector<int32_t>{1, 10}));
}

TEST_F(CompilerTest, DebugListingWithBothSwitches) {
    setDebugListingMode(true);
    setCompileOnlyMode(true);
    resetCompileOnlyBuffers();
    std::ostringstream listing;
    // The listing goes to std::cout, so it is captured here, and the stream is restored before any
    // check can fail.
    std::streambuf* standardOutput = std::cout.rdbuf(listing.rdbuf());
    CompiledGlobals model("int n; process T() { state s; init s; } system T;", false);
    base::Ref<System> system = model.compiler->compile();
    std::cout.rdbuf(standardOutput);
    // The switches are process-wide, so they are reset before later tests run.
    resetDebugListingMode();
    resetCompileOnlyMode();

    ASSERT_NE(system, nullptr);
    // The symbol tree, then the variables, then the code; no dump sections.
    const std::string text = listing.str();
    EXPECT_EQ(text.rfind("name: '', array: 0 to 0", 0), 0u) << text;
    EXPECT_NE(text.find("0:clock:0:t(0)\n1:var:-32767:32767:0:0:n\n2:location::s\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("halt"), std::string::npos);
    EXPECT_EQ(text.find("layout\n"), std::string::npos);
    // Compiled in compile-only form all the same.
    EXPECT_FALSE(compileOnlyBuffers().locations.str().empty());
    // The one initial location, s, is entry 2 of the listing.
    EXPECT_EQ(compileOnlyBuffers().initialLocations, std::vector<int32_t>{2});
    // Emptied again so later tests start from empty buffers.
    resetCompileOnlyBuffers();
}

TEST_F(CompilerTest, ClockAssignmentsAboveZero) {
    struct Case {
        const char* model;
        bool nonZero;
    };
    // Only the clock's values count: x = 0 is not above 0 even though n = 5 is. A selection in
    // [0,3] can give 3, while one in [-3,0] never goes above 0. The local d in [0,4] can be
    // positive, and 1 - id is 1 for id 0.
    const std::vector<Case> cases = {
        {"clock x; int n; process T() { state s; init s; trans s -> s { assign x = 0, n = 5; }; }"
         " system T;",
         false},
        {"clock x; process T() { state s; init s; trans s -> s { assign x = 5; }; } system T;",
         true},
        // Selections range over their types.
        {"clock x; process T() { state s; init s;"
         " trans s -> s { select i : int[0,3]; assign x = i; }; } system T;",
         true},
        {"clock x; process T() { state s; init s;"
         " trans s -> s { select i : int[-3,0]; assign x = i; }; } system T;",
         false},
        // Locals and free parameters of a process set.
        {"process T(const int[0,1] id) { clock x; int[0,4] d; state s; init s;"
         " trans s -> s { assign x = d; }; } system T;",
         true},
        {"process T(const int[0,1] id) { clock x; state s; init s;"
         " trans s -> s { assign x = 1 - id; }; } system T;",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        CompiledGlobals model(c.model, false);
        model.compiler->compile();
        EXPECT_EQ(model.compiler->hasNonZeroClockAssignments(), c.nonZero);
        // After compiling, both the compiler and its analyser are back at the root scope.
        EXPECT_EQ(model.compiler->getScope(), model.compiler->getRoot());
        EXPECT_EQ(model.compiler->getAnalyser()->getScope(), model.compiler->getRoot());
    }
}

}  // namespace
