// Property formulas, checked the way the model checker's property builder
// checks them.
#include <gtest/gtest.h>

#include "checking_property_builder.h"
#include "document_items.h"
#include "modellang/parser/parser.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace KESTO;

namespace {

// setg writes g, f takes exactly one argument, and cint names a type without a range; these are
// what the failing cases below rely on. P has a second location t, so that A<> P.t names a real
// location.
const char* const MODEL = R"(
clock x;
int i;
int g;
int a[3];
chan ch;
typedef const int cint;
int f(int p) { return p; }
bool setg() { g = 1; return true; }
process P() { state s, t; init s; }
system P;
)";

struct Case {
    const char* text;
    std::vector<std::string> items;
};

const Case CASES[] = {
    {"E<> x > 5", {}},
    {"A[] (i < 3 || x <= 2)", {}},
    {"E[] x <= 3 && i == 0", {}},
    {"A<> P.t", {}},
    {"E<> deadlock", {}},
    {"A[ x > 1 U x > 2 ]", {}},
    {"A[ x > 1 W i == 2 ]", {}},
    {"(x > 1) --> (i > 2)", {}},
    {"A[] forall (j : int[0,2]) a[j] == 0", {}},
    {"x > 5", {"error 1:1-1:6 $Property_must_be_a_valid_formula"}},
    {"E<> (E<> x > 5)", {"error 1:6-1:15 $Nesting_of_path_quantifiers_is_not_allowed"}},
    {"(x > 1) --> E<> (x > 2)", {"error 1:13-1:24 $Nesting_of_path_quantifiers_is_not_allowed"}},
    {"E<> setg()", {"error 1:1-1:11 $Property_ must_be_side-effect_free"}},
    // The step order decides which message the client sees first.
    {"setg()",
     {"error 1:1-1:7 $Property_ must_be_side-effect_free",
      "error 1:1-1:7 $Property_must_be_a_valid_formula"}},
    {"E<> (x + ch > 0)", {"error 1:6-1:12 Type error"}},
    {"E<> (E<> x > 5) && i > 0", {"error 1:5-1:25 Type error"}},
    // The call is built with its wrong argument count; its arguments are not
    // matched against the parameters.
    {"E<> f() > 0", {"error 1:5-1:8 $Wrong_number_of_arguments"}},
    {"E<> f(1, 2) > 0", {"error 1:5-1:12 $Wrong_number_of_arguments"}},
    {"E<> exists (j : cint) j > i", {"error 1:5-1:28 $Range_expected"}},
};

// Each case gets a freshly loaded document, so no items carry over. The parse returns 0 even for
// faulty properties, whose problems appear only as document items, in the order the builder's
// steps record them.
TEST(Properties, EachPropertyIsCheckedInStepOrder) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        TimedAutomataSystem document;
        ASSERT_TRUE(loadTextModel(MODEL, &document, true));
        CheckingPropertyBuilder builder(&document);
        EXPECT_EQ(parsePropertyText(c.text, &builder), 0);
        EXPECT_EQ(documentItems(document), c.items);
    }
}

}  // namespace
