// Faulty textual models: the exact errors and warnings of parsing and type
// checking, in the order the walk produces them.
#include <gtest/gtest.h>

#include <string>

#include "document_items.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace KESTO;

namespace {

// Line 1 of every model; a case's text starts on line 2 and ends with its
// own system line or gets "system P;".
const char* const PRELUDE =
    "clock x; int i; int g; bool b; chan ch; const int k = 2; int a[3]; "
    "process P() { state s; init s; }\n";

struct Case {
    const char* text;
    std::vector<std::string> items;
};

// check builds the full text, loads it into a new document and returns its items. The load's
// boolean result must agree with whether the document recorded errors, so a success with errors,
// or a failure without any, fails the test here.
std::vector<std::string> check(const Case& c) {
    std::string text = std::string(PRELUDE) + c.text;
    if (text.find("system") == std::string::npos) text += "\nsystem P;";
    TimedAutomataSystem document;
    const bool clean = loadTextModel(text.c_str(), &document, true);
    EXPECT_EQ(clean, document.getErrors().empty());
    return documentItems(document);
}

// Each case runs in its own document. SCOPED_TRACE names the fragment in any failure message,
// because the cases share one test.
void checkAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check(c), c.items);
    }
}

// These cases cover declared types and their prefixes. The int[0,b] case shows one bound producing
// two errors at the same range: the integer error first, then the compile-time one. The last
// fragment combines a const struct with a ranged field, a meta array and a scalar set, and must
// load with no items.
TEST(ModelErrors, DeclaredTypes) {
    checkAll({
        {"meta chan m;", {"error 2:1-2:10 $This_type_cannot_be_declared_const_or meta"}},
        {"urgent int u;",
         {"error 2:1-2:11 $Prefix_urgent_only_allowed_for_locations_and_channels"}},
        {"broadcast int bi;", {"error 2:1-2:14 $Prefix_broadcast_only_allowed_for_channels"}},
        {"int[0,i] v;", {"error 2:7-2:8 $Must_be_computable_at_compile_time"}},
        {"int[0,true] w;", {"error 2:7-2:11 $Integer_expected"}},
        {"int[0,b] w;",
         {"error 2:7-2:8 $Integer_expected", "error 2:7-2:8 $Must_be_computable_at_compile_time"}},
        {"void h(const chan c) { }",
         {"error 2:8-2:18 $This_type_cannot_be_declared_const_or meta"}},
        {"const struct { int a; int[0,k] n; } cs = {1, 2}; meta int ma[2]; scalar[3] sc;", {}},
    });
}

// These cases cover global initialisers. A bad element is reported at its own position before the
// brace-wide Incomplete_initialiser. For example, in {b: 1, 2} the brace is at column 30: b takes
// the last field, so the 2 at column 37 is one element too many, and a is never set.
TEST(ModelErrors, Initialisers) {
    checkAll({
        {"int q = i;", {"error 2:9-2:10 $Must_be_computable_at_compile_time"}},
        {"int q = k + 1;", {}},
        {"int q = a[k];", {"error 2:9-2:13 $Must_be_computable_at_compile_time"}},
        {"int arr[2] = {1, n: 2};",
         {"error 2:21-2:22 $Field_name_not_allowed_in_array_initialiser"}},
        {"struct { int a; int b; } s = {1};", {"error 2:30-2:33 $Incomplete_initialiser"}},
        {"struct { int a; int b; } s = {1, 2, 3};",
         {"error 2:37-2:38 $Too_many_elements_in_initialiser"}},
        {"struct { int a; int b; } s = {b: 1, 2};",
         {"error 2:37-2:38 $Too_many_elements_in_initialiser",
          "error 2:30-2:39 $Incomplete_initialiser"}},
        {"struct { int a; int b; } s = {c: 1};",
         {"error 2:34-2:35 $Unknown_field", "error 2:30-2:36 $Incomplete_initialiser"}},
        {"struct { int a; int b; } s = {a: 1, a: 2};",
         {"error 2:40-2:41 $Multiple_initialisers_for_field",
          "error 2:30-2:42 $Incomplete_initialiser"}},
        {"struct { int a; int b; } s = {b: 1, a: 2};", {}},
        {"struct { int a; int b[2]; } s = {1, {2, 3}};", {}},
        {"const struct { int a; } t1 = {1}; struct { int b; } t2 = t1;",
         {"error 2:58-2:60 $Invalid_initialiser"}},
        {"int q = {1};", {"error 2:9-2:12 $Invalid_initialiser"}},
    });
}

// These cases cover function bodies, where errors come out in source order. A clock return type
// gives two errors: one for the return type and one for the returned 0, which sits at column 20
// after "clock h() { return ".
TEST(ModelErrors, FunctionsAndStatements) {
    checkAll({
        {"clock h() { return 0; }",
         {"error 2:1-2:6 $Invalid_return_type", "error 2:20-2:21 $Incompatible_argument"}},
        {"const int h() { return 1; }", {"error 2:1-2:10 $Invalid_return_type"}},
        {"int[0,3] h() { return 1; } struct { bool p; } h2() { struct { bool p; } v = {true}; "
         "return v; }",
         {}},
        {"bool h() { return ch; }", {"error 2:19-2:21 $Incompatible_argument"}},
        {"void h() { if (x) i = 1; while (ch) ; ch; }",
         {"error 2:16-2:17 $Boolean_expected", "error 2:33-2:35 $Boolean_expected",
          "error 2:39-2:41 $Invalid_assignment_expression"}},
        {"void h() { for (i = 0; x; ch) ; do ; while (ch); }",
         {"error 2:24-2:25 $Boolean_expected", "error 2:27-2:29 $Invalid_assignment_expression",
          "error 2:45-2:47 $Boolean_expected"}},
        {"void h() { for (j : const int) ; for (j : bool) ; for (j : int[0,2]) ; }",
         {"error 2:21-2:30 $Range_expected", "error 2:43-2:47 $Scalar_set_or_integer_expected"}},
        {"void h() { int j = 0; int m = j; int n = j++; }",
         {"error 2:42-2:45 $Initialiser_must_be_side-effect_free"}},
        {"void h() { int n = 2; int z[n]; }",
         {"error 2:28-2:31 $Must_be_computable_at_compile_time"}},
        {"int h() { return i; } int z[h()];",
         {"error 2:28-2:33 $Must_be_computable_at_compile_time"}},
        {"void h() { int j; j = x; }", {"error 2:19-2:24 $Incompatible_types"}},
    });
}

// These cases cover location and edge labels. Invariants must be of invariant type and side-effect
// free, a constraint is no guard, and clock guards clash with urgent channels and broadcast
// receivers. In the assignment case the error for ch comes before all warnings, because errors are
// listed first, and ch at 2:145 gets both an error and a warning.
TEST(ModelErrors, Edges) {
    checkAll({
        {"process T() { state s { x > 3 }; init s; } system T;",
         {"error 2:25-2:30 $Expression_of_type (guard) $cannot_be_used_as_an_invariant"}},
        {"int f() { g = 1; return 1; }\n"
         "process T() { state s { x < f() }; init s; } system T;",
         {"error 3:25-3:32 $Invariant_must_be_side-effect_free"}},
        {"process T() { state s; init s; trans s -> s { guard x != 3; }; } system T;",
         {"error 2:53-2:59 $Expression_of_type (constraint) $cannot_be_used_as_a_guard"}},
        {"bool f() { g = 1; return true; }\n"
         "process T() { state s; init s; trans s -> s { guard x > 3 && f(); }; } system T;",
         {"error 3:53-3:65 $Guard_must_be_side-effect_free"}},
        {"process T() { state s; init s; trans s -> s { sync i!; }; } system T;",
         {"error 2:52-2:53 $Channel_expected"}},
        {"chan c[3]; process T() { state s; init s; trans s -> s { sync c[i++]!; }; } system T;",
         {"error 2:63-2:70 $Synchronisation_must_be_side-effect_free"}},
        {"urgent chan u; process T() { state s; init s; trans s -> s { guard x > 3; sync u!; }, "
         "s -> s { guard i > 3; sync u?; }; } system T;",
         {"error 2:80-2:82 $Clock_guards_are_not_allowed_on_urgent_edges"}},
        {"broadcast chan bc; process T() { state s; init s; trans s -> s { guard x > 3; sync bc?; "
         "}, s -> s { guard x > 3; sync bc!; }; } system T;",
         {"error 2:84-2:87 $Clock_guards_are_not_allowed_on_broadcast_receivers"}},
        {"process T() { state s; init s; trans s -> s { assign 0; }, s -> s { assign i + 1; }, "
         "s -> s { }, s -> s { assign x = 0, i++; }, s -> s { assign ch; }; } system T;",
         {"error 2:145-2:147 $Invalid_assignment_expression",
          "warning 2:54-2:55 $Expression_does_not_have_any_effect",
          "warning 2:76-2:81 $Expression_does_not_have_any_effect",
          "warning 2:145-2:147 $Expression_does_not_have_any_effect"}},
        {"process T() { state s; init s; trans s -> s { select j : int[0,i]; }; } system T;",
         {"error 2:64-2:65 $Must_be_computable_at_compile_time"}},
    });
}

// In the first case, T1 fails for the side effect in i++, T2 for the plain variable i passed as
// the value argument at column 24, and T3 for a[i] as the reference argument at column 41. T4,
// with constant k and a[k], passes. Templates left with free parameters on the system line need a
// bounded integer or scalar parameter.
TEST(ModelErrors, InstancesProcessesAndPriorities) {
    checkAll({
        {"process T(int v, int &r) { state s; init s; }\n"
         "T1 = T(i++, i); T2 = T(i, i); T3 = T(1, a[i]); T4 = T(k, a[k]); system T1, T2, T3, T4;",
         {"error 3:8-3:11 $Argument_ must_be_side-effect_free",
          "error 3:24-3:25 $Incompatible_argument", "error 3:41-3:45 $Incompatible_argument"}},
        {"process T(int[0,3] &r) { state s; init s; } int[0,7] w; T1 = T(w); system T1;",
         {"error 2:64-2:65 $Range_of_argument_does_not_match_range_of_formal_parameter"}},
        {"process T(bool p) { state s; init s; } system T;",
         {"error 2:11-2:15 $Free_process_parameters_must_be_a_bounded_integer_or_a_scalar"}},
        {"process T(const int p) { state s; init s; } system T;",
         {"error 2:11-2:20 $Free_process_parameters_must_be_a_bounded_integer_or_a_scalar"}},
        {"process T(int[0,2] &p) { state s; init s; } system T;",
         {"error 2:11-2:19 $Free_process_parameters_must_be_a_bounded_integer_or_a_scalar"}},
        {"process T(const int[0,2] n) { int z[n]; state s; init s; } system T;",
         {"error 2:11-2:25 "
          "$Free_process_parameters_must_not_be_used_directly_or_indirectly_in_an_array_"
          "declaration_or_select_expression"}},
        {"process T(const int[0,2] n) { state s; init s; } typedef scalar[2] id; "
         "process U(id p) { state s; init s; } system T, U;",
         {}},
        {"chan c[3]; chan priority c[i] < ch < default; chan priority i;",
         {"error 2:28-2:29 $Must_be_computable_at_compile_time",
          "error 2:61-2:62 $Channel_expected"}},
        {"chan c[3]; chan priority c, c[k] < ch;", {}},
    });
}

TEST(ModelErrors, WalkOrder) {
    // Update expressions first, then the global frame (all of it, also what is
    // declared after the templates), each template's frame and edges, the
    // instances and processes by declaration, the priorities last.
    checkAll({
        {"before_update { x + ch }\n"
         "process T() { state s { x > 1 }; init s; trans s -> s { guard x != 1; }; }\n"
         "process U() { int[0,i] z; state s; init s; }\n"
         "int late = i; chan priority i;\n"
         "system T, U;",
         {"error 2:17-2:23 Type error", "error 5:12-5:13 $Must_be_computable_at_compile_time",
          "error 3:25-3:30 $Expression_of_type (guard) $cannot_be_used_as_an_invariant",
          "error 3:63-3:69 $Expression_of_type (constraint) $cannot_be_used_as_a_guard",
          "error 4:21-4:22 $Must_be_computable_at_compile_time",
          "error 5:29-5:30 $Channel_expected"}},
    });
}

// A syntax error anywhere means the model is not type-checked at all. So "int q = i", which alone
// would give Must_be_computable_at_compile_time, must not be reported, while the syntax error
// still is.
TEST(ModelErrors, ASyntaxErrorStopsTheTypeCheck) {
    TimedAutomataSystem document;
    EXPECT_FALSE(loadTextModel("int q = i; int ; system P;", &document, true));
    ASSERT_FALSE(document.getErrors().empty());
    for (const KESTO::error_t& e : document.getErrors()) {
        EXPECT_NE(e.message, "$Must_be_computable_at_compile_time");
    }
}

}  // namespace
