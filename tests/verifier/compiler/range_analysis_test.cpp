// Value ranges of types, declarations and expressions.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/compiler/expression_analyser.h"
#include "verifier/model/exceptions.h"

using namespace fixture;
using KESTO::range_t;

namespace {

// Each variable is named by its range where that is all a case needs.
const char* const declarations = R"(
const int N = 4;
const int big = 2147483647;
const int least = -2147483647 - 1;
const int C[3] = {1, 2, 3};
int[0,10] x;
int[2,3] y;
int[-2,3] a;
int[-5,4] b;
int[-7,7] n;
int[0,3] d03;
int[-2,2] d22;
int[2,3] d23;
int[0,2] m02;
int[-5,5] m55;
int[0,5] p05, q05;
int[-1,3] r13;
int[1,3] s13;
int[1,2] t12;
int[8,16] u816;
int[0,9] w09;
int[5,9] v59;
int[2,2] two, deux;
int[0,0] zero;
int[1,1] one;
int[0,1] either;
int[0,5] z;
int[1,5] pos;
int[0,1] i01;
int[5,7] beyond;
int[-2147483647 - 1,2147483647] full1, full2;
bool flag;
int[0,3] f03() { return 1; }
void nothing() { }
)";

// Each test compiles the shared declarations with idleSystem afresh, so every case is parsed
// against the same globals.
class RangeTest : public CompilerTest {
protected:
    void SetUp() override {
        CompilerTest::SetUp();
        model = std::make_unique<CompiledGlobals>(std::string(declarations) + idleSystem);
    }

    // Parses the text in the compiled globals' scope and asks the compiler's analyser for its
    // range.
    range_t range(const std::string& text) {
        return model->compiler->getAnalyser()->getRange(model->parse(text));
    }

    std::unique_ptr<CompiledGlobals> model;
};

TEST_F(RangeTest, RangesOfExpressions) {
    struct Case {
        const char* text;
        range_t expected;
    };
    // C[beyond]: beyond lies in [5,7], past C's three cells, so the expected range is the default,
    // empty one.
    const range_t empty;
    // Worked cases: a * b takes the extreme corner products 3 × -5 = -15 and 3 × 4 = 12; n / d23
    // truncates -7/2 to -3; (s13 + 32) << t12 shifts [33,35] by [1,2] to [66,140]; shift counts 33
    // and 34 act as 1 and 2; z = 7 meets [7,7] with z's [0,5] as [7,5], holding no value; big * 2
    // wraps to -2; x == v59 - 20 is false because [0,10] and [-15,-11] share no value.
    const std::vector<Case> cases = {
        {"5", range_t(5, 5)},
        {"x", range_t(0, 10)},
        {"flag", range_t(0, 1)},
        {"N", range_t(4, 4)},
        {"C[i01]", range_t(1, 2)},
        {"C[beyond]", empty},
        {"x + y", range_t(2, 13)},
        {"x - y", range_t(-3, 8)},
        {"a * b", range_t(-15, 12)},
        {"n / d03", range_t(-7, 7)},
        {"n / d22", range_t(-7, 7)},
        {"n / d23", range_t(-3, 3)},
        {"7 % 3", range_t(1, 1)},
        {"n % 3", range_t(-3, 3)},
        {"m02 % m55", range_t(0, 2)},
        {"p05 & q05", range_t(0, 7)},
        {"r13 | p05", range_t(-7, 0)},
        {"r13 ^ p05", range_t(-7, 7)},
        {"s13 << t12", range_t(2, 12)},
        {"u816 >> t12", range_t(2, 8)},
        {"(s13 + 32) << t12", range_t(66, 140)},
        {"s13 << (t12 + 32)", range_t(2, 12)},
        {"d03 < 5", range_t(1, 1)},
        {"v59 < 5", range_t(0, 0)},
        {"w09 < 5", range_t(0, 1)},
        {"two == deux", range_t(1, 1)},
        {"x == v59 - 20", range_t(0, 0)},
        {"x != v59 - 20", range_t(1, 1)},
        {"x >= y", range_t(0, 1)},
        {"y > 3", range_t(0, 0)},
        {"!zero", range_t(1, 1)},
        {"!z", range_t(0, 1)},
        {"!pos", range_t(0, 0)},
        {"either && one", range_t(0, 1)},
        {"one && pos", range_t(1, 1)},
        {"zero || either", range_t(0, 1)},
        {"zero || zero", range_t(0, 0)},
        {"one || zero", range_t(1, 1)},
        {"x <? y", range_t(0, 3)},
        {"x >? y", range_t(2, 10)},
        {"either ? 10 : 20", range_t(10, 20)},
        {"one ? 10 : 20", range_t(10, 10)},
        {"zero ? 10 : 20", range_t(20, 20)},
        {"z = 3", range_t(3, 3)},
        {"z = 7", range_t(7, 5)},
        {"z += 1", range_t(1, 5)},
        {"++z", range_t(1, 5)},
        {"--z", range_t(0, 4)},
        {"z++", range_t(0, 5)},
        {"-z", range_t(-5, 0)},
        {"f03()", range_t(0, 3)},
        // Bounds wrap at 32 bits.
        {"big + 1", range_t(INT_MIN, INT_MIN)},
        {"-least", range_t(INT_MIN, INT_MIN)},
        {"big * 2", range_t(-2, -2)},
        // Operations the machine refuses still have a range.
        {"least / -1", range_t(INT_MIN, INT_MIN)},
        {"least % -1", range_t(0, 0)},
        {"x % 0", range_t(0, 0)},
        {"x / zero", range_t(-10, 10)},
        {"full1 % full2", range_t(INT_MIN, INT_MAX)},
        {"full1 & full2", range_t(-INT_MAX, 0)},
        // Two full ranges have 2^32 values: equality is not decided.
        {"full1 == full2", range_t(0, 1)},
        {"full1 != full2", range_t(0, 1)},
    };
    // SCOPED_TRACE tags any failure with the expression text, and the two bounds are compared one
    // by one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const range_t r = range(c.text);
        EXPECT_EQ(r.lower, c.expected.lower);
        EXPECT_EQ(r.upper, c.expected.upper);
    }
}

// An expression without a range throws UndefinedRangeException whose message names the getRange
// overload and the expression: a void call and a quantifier.
TEST_F(RangeTest, ExpressionsWithoutRange) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"nothing()", "getRange(type_t): (void)"},
        {"forall (i : int[0,2]) x > i",
         "getRange: forall (i:(const (range (int) \"0\" \"2\"))) x > i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The message is checked only when thrown yields the caught exception.
        auto error = thrown<UndefinedRangeException>([&] { range(c.text); });
        if (error) {
            EXPECT_STREQ(error->what(), c.message);
        }
    }
}

}  // namespace
