// The objects an expression designates and the cells it reads and writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/compiler/expression_analyser.h"
#include "verifier/model/exceptions.h"

using namespace fixture;

namespace {

// x at cell 7, i (in [1,2]) at 8, b at 9, a[0..3] at 10 to 13, r at 20 with
// its field f at 22; j in [-5,1], k in [5,9].
const char* const cells = R"(
int fill[6];
int x;
int[1,2] i;
bool b;
int a[4];
int gap[6];
struct { int c; int d; int f; } r;
int[-5,1] j;
int[5,9] k;
int a2[4];
int f(int v) { return v; }
process Q(int &ref) { state s; init s; }
Inst = Q(a[1]);
system Inst;
)";

class CellTest : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        // compile() compiles the whole model, not only the globals, so Inst exists and its ref is
        // bound to a[1].
        model = std::make_unique<CompiledGlobals>(cells, false);
        model->compiler->compile();
    }

    ExpressionAnalyser& analyser() { return *model->compiler->getAnalyser(); }

    // Each placement as "name@first"; elements have the empty name.
    std::set<std::string> placements(const std::string& text) {
        // Element placements have an empty node name, so a[1] shows as "@11".
        PlacementSet found;
        analyser().collectPossibleIndex(model->parse(text), found);
        std::set<std::string> out;
        for (const Placement& p : found) out.insert(p.node->name + "@" + std::to_string(p.first));
        return out;
    }

    CellSet reads(const std::string& text) {
        CellSet out;
        analyser().collectPossibleReads(model->parse(text), out);
        return out;
    }

    CellSet writes(const std::string& text) {
        CellSet out;
        analyser().collectCertainWrites(model->parse(text), out);
        return out;
    }

    std::unique_ptr<CompiledGlobals> model;
};

TEST_F(CellTest, DesignatedObjects) {
    struct Case {
        const char* text;
        std::set<std::string> expected;
    };
    // Index ranges are clipped to the array. a[i] with i in [1,2] gives cells 11 and 12, a[j] with
    // j in [-5,1] reaches only indexes 0 and 1 (cells 10 and 11), and a[k] with k in [5,9] reaches
    // none.
    const std::vector<Case> cases = {
        {"x", {"x@7"}},
        {"a[i]", {"@11", "@12"}},
        {"a[j]", {"@10", "@11"}},
        {"a[k]", {}},
        {"r.f", {"f@22"}},
        {"b ? x : a[0]", {"x@7", "@10"}},
        {"x = 5", {"x@7"}},
        {"++x", {"x@7"}},
        {"x++", {}},
        {"5", {}},
        {"x + 1", {}},
        {"f(x)", {}},
        // A reference parameter designates its argument.
        {"Inst.ref", {"@11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(placements(c.text), c.expected);
    }
    // uniqueCell gives a placement only for an expression that designates one known cell. a[i] has
    // two candidates and x + 1 has none, so both give nothing.
    EXPECT_EQ(analyser().uniqueCell(model->parse("x"))->first, 7);
    EXPECT_EQ(analyser().uniqueCell(model->parse("a[1]"))->first, 11);
    EXPECT_FALSE(analyser().uniqueCell(model->parse("a[i]")));
    EXPECT_FALSE(analyser().uniqueCell(model->parse("x + 1")));
}

TEST_F(CellTest, ReadsAndCertainWrites) {
    struct Case {
        const char* text;
        CellSet read;
        CellSet written;
    };
    // Reads are possible reads and writes are certain ones. a[i] = 1 may hit 11 or 12, so it
    // writes no certain cell. A conditional writes x only when both branches do, and b && (x = 1)
    // may skip the assignment. a2 lies at cells 25 to 28, after j at 23 and k at 24.
    const std::vector<Case> cases = {
        {"a[i] + 1", {8, 11, 12}, {}},
        {"x = i + 1", {8}, {7}},
        {"x += 1", {}, {7}},
        {"x++", {7}, {7}},
        {"b ? x : i", {9}, {}},
        {"forall (q : int[0,3]) a[q] > 0", {}, {}},
        {"f(x)", {}, {}},
        {"a[i] = 1", {8}, {}},
        {"a[1] = 1", {}, {11}},
        {"a = a2", {25, 26, 27, 28}, {10, 11, 12, 13}},
        {"b ? (x = 1) : (x = 2)", {9}, {7}},
        {"b ? (x = 1) : (i = 2)", {9}, {}},
        // The assignment designates x, which the conjunction reads.
        {"(x = 1) && b", {7, 9}, {7}},
        {"b && (x = 1)", {7, 9}, {}},
        {"r.f = x", {7}, {22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reads(c.text), c.read);
        EXPECT_EQ(writes(c.text), c.written);
    }
    // An empty expression adds nothing to either set and throws nothing.
    CellSet none;
    analyser().collectPossibleReads(KESTO::expression_t(), none);
    analyser().collectCertainWrites(KESTO::expression_t(), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CellTest, UnsupportedExpressions) {
    const KESTO::position_t at;
    const KESTO::expression_t deadlock = KESTO::expression_t::makeDeadlock(at);
    const KESTO::expression_t list =
        KESTO::expression_t::makeNary(KESTO::LIST, {model->parse("x")}, at, KESTO::type_t());
    CellSet out;
    PlacementSet designated;
    // For a deadlock, collectPossibleIndex adds nothing, while the read and write collectors
    // throw.
    analyser().collectPossibleIndex(deadlock, designated);
    EXPECT_TRUE(designated.empty());
    struct Case {
        std::function<void()> collect;
        const char* message;
    };
    const std::vector<Case> cases = {
        {[&] { analyser().collectPossibleReads(deadlock, out); }, "Expression not supported (526)"},
        {[&] { analyser().collectCertainWrites(deadlock, out); }, "Expression not supported (526)"},
        {[&] { analyser().collectPossibleReads(list, out); }, "Expression not supported (520)"},
        {[&] { analyser().collectCertainWrites(list, out); }, "Expression not supported (520)"},
        // A reference bound only at run time (no document gives one outside
        // function bodies, which the analysis does not enter).
        {[&] {
             Symbol* x = model->global("x");
             // Marking x as a reference by hand makes collectPossibleIndex throw when it reaches
             // x.
             x->reference = true;
             analyser().collectPossibleIndex(model->parse("x"), designated);
         },
         "Not Implemented: collectPossibleIndex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // thrown already records a failure when nothing is thrown, so the message is checked only
        // when a Bug came out.
        auto bug = thrown<Bug>(c.collect);
        if (bug) {
            EXPECT_STREQ(bug->what(), c.message);
        }
    }
}

}  // namespace
