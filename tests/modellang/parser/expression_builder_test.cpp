// Expressions and types built by ExpressionBuilder over a document whose
// declarations were read by a SystemBuilder.
#include "modellang/parser/expression_builder.h"

#include <gtest/gtest.h>

#include "document_dump.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/position_tracker.h"
#include "modellang/parser/system_builder.h"
#include "modellang/type_exception.h"

namespace {

using namespace KESTO;

const char* const declarations = R"(
int x; int a[3]; bool flag;
struct { int a; bool b; } s;
int f(int p) { return p; }
process T(const int[0,2] i, const int[0,3] j) { int v[i + 1]; state L; init L; }
R = T(1, 2);
system R, T;
)";

// The top expression after parsing one expression: kind, text, type, and the
// errors it caused.
std::string build(TimedAutomataSystem& document, const char* text) {
    ExpressionBuilder builder(&document);
    document.clearErrors();
    EXPECT_EQ(parseModelPart(text, &builder, true, PART_EXPRESSION, ""), 0) << text;
    EXPECT_EQ(builder.getExpressions().size(), 1u) << text;
    expression_t e = builder.getExpressions().back();
    return std::to_string(e.getKind()) + " " + e.toString() + " : " + e.getType().toString() +
           (document.hasErrors() ? " | " + dumpErrors(document) : "");
}

TEST(ExpressionBuilderTest, Expressions) {
    TimedAutomataSystem document;
    {
        SystemBuilder builder(&document);
        ASSERT_EQ(parseModelText(declarations, &builder, true), 0);
        ASSERT_EQ(dumpErrors(document), "");
    }
    const std::string intRange = R"((range (int) "-32767" "32767"))";
    struct Case {
        const char* text;
        std::string expected;
    } cases[] = {
        {"y", "513 0 : (bool) | $Unknown_identifier: y at line 1 column 0 to line 1 column 1\n"},
        {"x", "512 x : " + intRange},
        {"true", "513 1 : (bool)"},
        {"7", "513 7 : (int)"},
        // A wrong argument count is reported, and the call is still built.
        {"f(1, 2)", "527 f(1, 2) : " + intRange +
                        " | $Wrong_number_of_arguments at line 1 column 0 to line 1 column 7\n"},
        {"3(1)", "513 0 : (int) | $Function_expected at line 1 column 0 to line 1 column 4\n"},
        {"a[1]", "514 a[1] : " + intRange},
        {"flag[1]", "514 flag[1] : unknown"},
        {"x = 1", "40 x = 1 : " + intRange},
        {"++x", "516 ++x : " + intRange},
        {"x++", "515 x++ : unknown"},
        {"-x", "519 -x : unknown"},
        {"+x", "512 x : " + intRange},
        {"!flag", "30 !flag : unknown"},
        {"x < 1 ? x : 2", "522 x < 1 ? x : 2 : " + intRange},
        {"s.a", "521 s.a : " + intRange},
        {"s.c",
         "512 s : (struct a:" + intRange +
             " b:(bool)) | s $has_no_member_named c at line 1 column 0 to line 1 column 3\n"},
        {"x.a", "512 x : " + intRange +
                    " | x $is_not_a_structure at line 1 column 0 to line 1 column 3\n"},
        // A location member reads as bool; a variable member takes the
        // process's arguments for the template's parameters.
        {"R.L", "521 R.L : (bool)"},
        {"R.v", R"(521 R.v : (array )" + intRange + R"( (range (int) "0" "1 + 1 - 1")))"},
        {"R.w",
         "512 R : (process i:(const (range (int) \"0\" \"2\")) j:(const (range (int) \"0\" "
         "\"3\")) v:(array " +
             intRange +
             " (range (int) \"0\" \"i + 1 - 1\")) L:(location)) | R $has_no_member_named w "
             "at line 1 column 0 to line 1 column 3\n"},
        // One process of the set T, selected by its free parameters.
        {"T(1, 2)",
         "514 T[1][2] : (process i:(const (range (int) \"0\" \"2\")) j:(const (range "
         "(int) \"0\" \"3\")) v:(array " +
             intRange + " (range (int) \"0\" \"i + 1 - 1\")) L:(location))"},
        {"T(1, 2, 0)",
         "514 T[1][2][0] : unknown | $Wrong_number_of_arguments at line 1 column 0 "
         "to line 1 column 10\n"},
        // The bound variable is constant.
        {"forall (i : int[0,3]) a[i] > 0",
         R"(31 forall (i:(const (range (int) "0" "3"))) a[i] > 0 : unknown)"},
        {"exists (b : bool) b",
         "32 exists (b:(const (bool))) b : unknown | "
         "$Quantifier_must_range_over_integer_or_scalar_set at line 1 column 0 to line 1 column "
         "17\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(build(document, c.text), c.expected) << c.text;

    // The set's own node: arrays over the free parameters' types.
    ExpressionBuilder builder(&document);
    parseModelPart("T(1, 2)", &builder, true, PART_EXPRESSION, "");
    EXPECT_EQ(builder.getExpressions().back()[0][0].getType().toString(),
              R"((array (array (process i:(const (range (int) "0" "2")) j:(const (range (int) "0" )"
              R"("3")) v:(array (range (int) "-32767" "32767") (range (int) "0" "i + 1 - 1")) )"
              R"(L:(location)) (const (range (int) "0" "3"))) (const (range (int) "0" "2"))))");
    // The quantifier's scope is closed again.
    document.clearErrors();
    parseModelPart("exists (i : int[0,1]) i == 0", &builder, true, PART_EXPRESSION, "");
    parseModelPart("i", &builder, true, PART_EXPRESSION, "");
    EXPECT_EQ(dumpErrors(document),
              "$Unknown_identifier: i at line 1 column 0 to line 1 column 1\n");
}

}  // namespace

namespace {

TEST(ExpressionBuilderTest, Types) {
    TimedAutomataSystem document;
    SystemBuilder builder(&document);
    ASSERT_EQ(parseModelPart("int i; const int c = 1; meta int m; urgent broadcast chan ub;"
                             "scalar[2] s0; scalar[3] s1; const int M = 2; const int N = M + 1;"
                             "typedef int[0,5] T; const T t = 1;"
                             "process P() { scalar[N] s2; state l; init l; }",
                             &builder, true, PART_DECLARATION, ""),
              0);
    // Not reachable from text: a variable named as a type, and a prefix code
    // the parser never sends.
    EXPECT_THROW(builder.typeName(ParserBuilder::PREFIX_NONE, "i"), TypeException);
    builder.declVar("v", false);
    builder.typeInt(3);
    builder.declVar("w", false);
    EXPECT_EQ(dumpErrors(document), "");
    EXPECT_EQ(dumpDocument(document),
              R"(var i (range (int) "-32767" "32767")
var c (const (int)) = 1
var m (type(662) (range (int) "-32767" "32767"))
var ub (broadcast (urgent (channel)))
var s0 (label #scalarset0:(range (scalar) "0" "2 - 1"))
var s1 (label #scalarset1:(range (scalar) "0" "3 - 1"))
var M (const (int)) = 2
var N (const (int)) = M + 1
typedef T (range (int) "0" "5")
var t (const (label T:(range (int) "0" "5"))) = 1
template P restricted {M,N} init l
  var s2 (label P:::(label #scalarset2:(range (scalar) "0" "N - 1")))
  location 0 l
var v (void)
var w (range (int) "-32767" "32767")
default chan priority 0
)");

    EXPECT_TRUE(builder.isType("T"));
    EXPECT_FALSE(builder.isType("i"));
    EXPECT_FALSE(builder.isType("undeclared"));
    beginText(&builder, "");
    builder.procBegin("Q");
    builder.procState("l", false);
    EXPECT_TRUE(builder.isLocation("l"));
    EXPECT_FALSE(builder.isType("l"));
    EXPECT_FALSE(builder.isLocation("i"));
    builder.procEnd();
    EXPECT_FALSE(builder.isLocation("l"));
    EXPECT_FALSE(builder.isPropertyBuilder());
}

}  // namespace

namespace {

constexpr uint32_t LIMIT = ExpressionBuilder::MAX_EXPRESSION_DEPTH;

// x + x + ... + x, nested to the left `depth` levels deep.
std::string sum(uint32_t depth) {
    std::string text = "x";
    for (uint32_t i = 1; i < depth; ++i) text += " + x";
    return text;
}

// The top expression the builder leaves (its text when it is a leaf, else its
// depth), then the errors.
std::string buildNested(TimedAutomataSystem& document, const std::string& text) {
    ExpressionBuilder builder(&document);
    document.clearErrors();
    parseModelPart(text.c_str(), &builder, true, PART_EXPRESSION, "");
    EXPECT_EQ(builder.getExpressions().size(), 1u);
    const expression_t& e = builder.getExpressions().back();
    std::string shown = e.getDepth() == 1 ? e.toString() : std::to_string(e.getDepth());
    return shown + " | " + dumpErrors(document);
}

// Each way of making a node over operands, nested exactly as deep as the
// limit allows and then one level deeper: a left-nested chain parses in
// constant parser stack, and everything built over one inherits its depth.
TEST(ExpressionBuilderTest, DepthIsBoundedForEveryNode) {
    TimedAutomataSystem document;
    {
        SystemBuilder builder(&document);
        ASSERT_EQ(parseModelText(declarations, &builder, true), 0);
    }
    const std::string wrongCount =
        "$Wrong_number_of_arguments at line 1 column 0 to line 1 column ";
    struct Case {
        const char* what;
        std::string (*text)(uint32_t depth);
        bool wrongCount;  // the process-set call also has too many arguments
    } cases[] = {
        {"binary", sum, false},
        {"subscript",
         [](uint32_t depth) {
             std::string text = "a";
             for (uint32_t i = 1; i < depth; ++i) text += "[0]";
             return text;
         },
         false},
        {"process-set arguments",
         [](uint32_t depth) {
             std::string text = "T(1";
             for (uint32_t i = 2; i < depth; ++i) text += ", 1";
             return text + ")";
         },
         true},
        {"call", [](uint32_t depth) { return "f(" + sum(depth - 1) + ")"; }, false},
        {"unary", [](uint32_t depth) { return "-(" + sum(depth - 1) + ")"; }, false},
        {"increment", [](uint32_t depth) { return "(" + sum(depth - 1) + ")++"; }, false},
        {"assignment", [](uint32_t depth) { return "x = " + sum(depth - 1); }, false},
        {"inline if", [](uint32_t depth) { return "flag ? " + sum(depth - 1) + " : x"; }, false},
        {"quantifier", [](uint32_t depth) { return "forall (i : int[0,1]) " + sum(depth - 1); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string atLimit = c.text(LIMIT);
        const std::string past = c.text(LIMIT + 1);
        const std::string end = std::to_string(past.size()) + "\n";
        EXPECT_EQ(buildNested(document, atLimit),
                  std::to_string(LIMIT) + " | " +
                      (c.wrongCount ? wrongCount + std::to_string(atLimit.size()) + "\n" : ""));
        // The node that would nest too deep gives way to the constant false.
        EXPECT_EQ(buildNested(document, past),
                  "0 | " + (c.wrongCount ? wrongCount + end : "") +
                      "$Expression_is_too_deeply_nested at line 1 column 0 to line 1 column " +
                      end);
    }
}

// Whatever encloses the constant that took a too deep node's place collapses
// into it: one error however long the input, reported quickly, and no deep
// tree is ever built; errors elsewhere in the expression are still reported.
TEST(ExpressionBuilderTest, DeepInputGivesOneError) {
    TimedAutomataSystem document;
    {
        SystemBuilder builder(&document);
        ASSERT_EQ(parseModelText(declarations, &builder, true), 0);
    }
    const std::string tooDeep = sum(LIMIT + 1);
    EXPECT_EQ(buildNested(document, "f((" + tooDeep + ") * 2, x) + 1"),
              "0 | $Expression_is_too_deeply_nested at line 1 column 3 to line 1 column " +
                  std::to_string(tooDeep.size() + 3) +
                  "\n$Wrong_number_of_arguments at line 1 column 0 to line 1 column " +
                  std::to_string(tooDeep.size() + 12) + "\n");
    EXPECT_EQ(buildNested(document, sum(90000)),
              "0 | $Expression_is_too_deeply_nested at line 1 column 0 to line 1 column " +
                  std::to_string(sum(LIMIT + 1).size()) + "\n");
    // One call whose arguments would nest the process set 90,000 levels deep.
    std::string call = "T(1";
    for (int i = 1; i < 90000; ++i) call += ", 1";
    call += ")";
    const std::string end = std::to_string(call.size()) + "\n";
    EXPECT_EQ(buildNested(document, call),
              "0 | $Wrong_number_of_arguments at line 1 column 0 to line 1 column " + end +
                  "$Expression_is_too_deeply_nested at line 1 column 0 to line 1 column " + end);
}

}  // namespace
