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
