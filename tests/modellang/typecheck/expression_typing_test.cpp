// Expression typing over a small declared model: the type recorded in the
// checked expression, or the exact messages with their columns.
#include <gtest/gtest.h>

#include "document_items.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "modellang/typecheck/type_checker.h"

using namespace KESTO;

namespace {

// These are the declarations the rows refer to: two clocks, ranged ints int[0,3] and int[0,7], all
// three channel kinds, a constant k, arrays of sizes 3 and 4, and functions whose parameters test
// by-reference, const-reference, range, array-size and channel-kind matching.
const char* const MODEL = R"(
clock x, y;
int i;
int[0,3] r3;
int[0,7] r7;
bool b;
chan ch;
urgent chan uch;
broadcast chan bch;
const int k = 2;
int a[3];
int a4[4];
int g;
int f(int p) { return p + 1; }
void setg() { g = 1; }
void byRef(int &v) { v = 1; }
void byConstRef(const int &v) { }
void byBool(bool v) { }
void byRef7(int[0,7] &v) { }
void byVal7(int[0,7] v) { }
void byArr5(int v[5]) { }
void byChan(chan c) { }
void byUrgent(urgent chan c) { }
process P() { state s; init s; }
system P;
)";

// Each row holds one expression, the type kind its checked root must have, and the exact items, in
// documentItems form, that the document holds afterwards.
struct Row {
    const char* text;
    int32_t kind;  // the recorded type is(kind); UNKNOWN: not looked at
    std::vector<std::string> items;
};

// Columns count from the first character of the expression.
const Row ROWS[] = {
    // Clock arithmetic and comparisons.
    {"x + 1", CLOCK, {}},
    {"1 + x", CLOCK, {}},
    {"x - 1", CLOCK, {}},
    {"1 - x", UNKNOWN, {"error 1:1-1:6 Type error"}},
    {"x - y", DIFF, {}},
    {"x - y + 2", DIFF, {}},
    {"x < 5", INVARIANT, {}},
    {"x <= y", INVARIANT, {}},
    {"x - y < 3", INVARIANT, {}},
    {"3 < x - y", INVARIANT, {}},
    {"5 >= x", INVARIANT, {}},
    {"5 < x", GUARD, {}},
    {"x > 5", GUARD, {}},
    {"x >= 5", GUARD, {}},
    {"x == 5", GUARD, {}},
    {"x != 5", CONSTRAINT, {}},
    {"!(x < 5)", CONSTRAINT, {}},
    {"x < 5 && y < 3", INVARIANT, {}},
    {"x < 5 && y > 3", GUARD, {}},
    {"x < 5 || b", INVARIANT, {}},
    {"x < 5 || y > 3", CONSTRAINT, {}},
    {"(x < 5 || y > 3) && x > 1", CONSTRAINT, {}},
    {"x' == 1", UNKNOWN, {"error 1:1-1:3 Type error"}},
    // Integers and booleans.
    {"b + 1", INT, {}},
    {"-b", INT, {}},
    {"-x", UNKNOWN, {"error 1:1-1:3 Type error"}},
    {"b == 1", BOOL, {}},
    {"ch == ch", UNKNOWN, {"error 1:1-1:9 Type error"}},
    {"(b += 1) + 1",
     INT,
     {"error 1:2-1:8 $Increment_operator_can_only_be_used_for_integers_and_cost_variables"}},
    {"b++", UNKNOWN, {"error 1:1-1:4 $Integer_expected"}},
    {"k = 3", UNKNOWN, {"error 1:1-1:2 $Left_hand_side_value_expected"}},
    {"k++", UNKNOWN, {"error 1:1-1:2 $Left_hand_side_value_expected"}},
    {"i = x", UNKNOWN, {"error 1:1-1:6 $Incompatible_types"}},
    {"x = 0", CLOCK, {}},
    {"x -= 1", UNKNOWN, {"error 1:1-1:7 $Non-integer_types_must_use_regular_assignment_operator"}},
    {"i <<= b", INT, {}},
    {"(x + ch) < 5", UNKNOWN, {"error 1:2-1:8 Type error"}},
    // Subscripts.
    {"i[0]", UNKNOWN, {"error 1:1-1:2 Array expected"}},
    {"a[x] + 1", INT, {"error 1:3-1:4 Incompatible type"}},
    {"a[b]", INT, {}},
    // Inline if.
    {"b ? x : y", CLOCK, {}},
    {"x ? 1 : 2", UNKNOWN, {"error 1:1-1:10 $First_argument_of_inline_if_must_be_an_integer"}},
    {"b ? 1 : ch", UNKNOWN, {"error 1:1-1:11 $Incompatible_arguments_to_inline_if"}},
    {"(b ? i : r3) = 1", UNKNOWN, {"error 1:2-1:12 $Left_hand_side_value_expected"}},
    // Quantifiers.
    {"forall (j : int[0,2]) a[j] == 0", BOOL, {}},
    {"forall (j : int[0,2]) a[j] = 0",
     BOOL,
     {"error 1:23-1:31 Expression must be side effect free"}},
    {"forall (j : int[0,2]) x < j", INVARIANT, {}},
    {"exists (j : int[0,2]) x < j", CONSTRAINT, {}},
    {"forall (j : int[0,2]) ch",
     UNKNOWN,
     {"error 1:23-1:25 Boolean expected", "error 1:1-1:25 Type error"}},
    {"forall (j : const int) j > 0", UNKNOWN, {"error 1:1-1:29 $Range_expected"}},
    {"forall (j : int[0,k+i]) j > 0",
     BOOL,
     {"error 1:19-1:22 $Must_be_computable_at_compile_time"}},
    // Calls and their arguments.
    {"f(b)", INT, {}},
    {"byBool(i)", VOID_TYPE, {}},
    {"f(ch)", UNKNOWN, {"error 1:3-1:5 $Incompatible_argument"}},
    {"byRef(5)", UNKNOWN, {"error 1:7-1:8 $Reference_parameter_requires_left_value_argument"}},
    {"byConstRef(5)", VOID_TYPE, {}},
    {"byRef7(r3)",
     UNKNOWN,
     {"error 1:8-1:10 $Range_of_argument_does_not_match_range_of_formal_parameter"}},
    {"byVal7(r3)", VOID_TYPE, {}},
    {"byArr5(a4)", UNKNOWN, {"error 1:8-1:10 $Incompatible_type"}},
    {"byArr5(i)", UNKNOWN, {"error 1:8-1:9 $Incompatible_argument"}},
    {"byChan(bch)", VOID_TYPE, {"error 1:8-1:11 $Incompatible_channel_type"}},
    {"byUrgent(ch)", VOID_TYPE, {}},
    {"byRef(a[k])", VOID_TYPE, {}},
    {"byRef(a[i] = 2)", VOID_TYPE, {}},
    // Path formulas are typed here; their nesting is the property check's.
    {"E<> (E<> x > 5)", FORMULA, {}},
    {"A[] x < 5 || b", FORMULA, {}},
    {"(x > 1) --> (x < 2)", FORMULA, {}},
};

// MODEL is loaded afresh into a new document for each test, so the tests share no state. If the
// model itself does not load, the fatal assertion in SetUp stops the test before its body runs.
class ExpressionTyping : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(loadTextModel(MODEL, &document, true)); }

    TimedAutomataSystem document;
};

// All rows run in order against one document. clearErrors after each row keeps one row's items out
// of the next row's comparison. A row must parse to a non-empty expression even when it has type
// errors.
TEST_F(ExpressionTyping, RecordsTypesAndReportsAtTheInnermostNode) {
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.text);
        expression_t e = parseExpressionText(row.text, &document, true);
        ASSERT_FALSE(e.empty());
        EXPECT_EQ(documentItems(document), row.items);
        // An UNKNOWN row is an error case, and its resulting type is left unchecked; on a
        // mismatch, the actual type is streamed into the failure message.
        if (row.kind != UNKNOWN) {
            EXPECT_TRUE(e.getType().is(row.kind)) << e.getType();
        }
        document.clearErrors();
    }
}

// The expression parses as x - y < 3 && i > 0. Here e[0] is x - y < 3 and e[0][0] is the
// subtraction x - y. Checking the already typed tree a second time must succeed and leave both the
// root's INVARIANT and the inner DIFF in place.
TEST_F(ExpressionTyping, SharedNodesKeepTheirTypeWhenCheckedAgain) {
    expression_t e = parseExpressionText("x - y < 3 && i > 0", &document, true);
    type_t first = e.getType();
    ASSERT_TRUE(first.is(INVARIANT));
    EXPECT_TRUE(TypeChecker(&document).checkExpression(e));
    EXPECT_TRUE(e.getType().is(INVARIANT));
    EXPECT_TRUE(e[0][0].getType().is(DIFF));
}

// Both empty text and a lone ")" give the empty expression. The clearErrors between them keeps
// whatever the first parse recorded from affecting the second.
TEST_F(ExpressionTyping, EmptyTextGivesTheEmptyExpression) {
    EXPECT_TRUE(parseExpressionText("", &document, true).empty());
    document.clearErrors();
    EXPECT_TRUE(parseExpressionText(")", &document, true).empty());
}

// An error already in the document means the parsed expression comes back with an unknown type,
// even for text that would otherwise check cleanly.
TEST_F(ExpressionTyping, NothingIsTypedOnceTheDocumentHasErrors) {
    document.addError(0, 0, "earlier");
    expression_t e = parseExpressionText("x + 1", &document, true);
    EXPECT_TRUE(e.getType().unknown());
}

}  // namespace
