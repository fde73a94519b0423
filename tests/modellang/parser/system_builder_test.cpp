// Models in the textual syntax read into the document by SystemBuilder.
#include "modellang/parser/system_builder.h"

#include <gtest/gtest.h>

#include "document_dump.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/position_tracker.h"

namespace {

using namespace KESTO;

// Reads a model or a part of one into the document.
void readInto(TimedAutomataSystem& document, const char* text, bool newSyntax, part_t part) {
    // The builder writes everything it builds into document.
    SystemBuilder builder(&document);
    // An empty path is given, so reports carry no element path.
    parseModelPart(text, &builder, newSyntax, part, "");
    // A correct text leaves nothing behind.
    if (!document.hasErrors()) {
        EXPECT_TRUE(builder.getExpressions().empty()) << text;
    }
}

// The document dump, then the errors and warnings.
std::string read(const char* text, bool newSyntax = true, part_t part = PART_MODEL) {
    // A fresh document per call, so no case sees another's declarations or reports.
    TimedAutomataSystem document;
    readInto(document, text, newSyntax, part);
    return dumpDocument(document) + dumpErrors(document) + dumpWarnings(document);
}

// Always uses the new syntax, and returns only the reports, errors first.
std::string problems(const char* text, part_t part) {
    TimedAutomataSystem document;
    readInto(document, text, true, part);
    return dumpErrors(document) + dumpWarnings(document);
}

// Shows a default int is printed as range -32767..32767, and a repeated "commit cs" marks the
// location once. The edge "-> idle" takes its source from the edge before it, req. Empty guards
// and assignments print as 1, and "-u->" marks an edge uncontrollable. Ps, left with one unbound
// argument, is listed as a set, and Ps2 binds it with i=2. In "system Gate < P1, Ps" the '<'
// raises the priority from 0 to 1 while ',' keeps it. In "go < c[0], default" go gets 0, and c[0]
// and the default get 1.
TEST(SystemBuilderTest, TemplatesInstancesAndPriorities) {
    EXPECT_EQ(read(R"(
const int N = 3;
typedef int[0, N - 1] id_t;
typedef scalar[2] pid_t;
int id;
chan c[N];
urgent broadcast chan go;
process P(const id_t pid, int &shared) {
  clock x;
  state idle, req {x <= 2}, wait, cs;
  commit cs, cs;
  urgent wait;
  init idle;
  trans idle -> req { guard id == 0; sync go?; assign x = 0; },
        req -> wait { guard x <= 2; assign x = 0, shared = pid; },
        -> idle { select e : id_t, s : pid_t; guard id != e; sync c[e]!; },
        wait -u-> cs {},
        cs -> idle { assign id = 0; };
}
process Gate() { state open; init open; trans open -> open { sync c[0]?; }; }
process A(const int n) { int a[n]; state s; init s; }
const int M = N + 1;
P1 = P(1, id);
A1(const int k) = A(k + 1);
A2 = A(M);
Ps(const id_t i) = P(i, id);
Ps2 = Ps(2);
chan priority go < c[0], default;
chan priority c[1];
system Gate < P1, Ps;
)"),
              R"(var N (const (int)) = 3
typedef id_t (range (int) "0" "N - 1")
typedef pid_t (label #scalarset0:(range (scalar) "0" "2 - 1"))
var id (range (int) "-32767" "32767")
var c (array (channel) (range (int) "0" "N - 1"))
var go (broadcast (urgent (channel)))
template P restricted {N} init idle
  param pid (const (label id_t:(range (int) "0" "N - 1")))
  param shared (ref (range (int) "-32767" "32767"))
  var x (clock)
  location 0 idle
  location 1 req {x <= 2}
  location 2 wait urgent
  location 3 cs committed
  edge 0 idle->req guard id == 0 sync go? assign x = 0
  edge 1 req->wait guard x <= 2 assign x = 0, shared = pid
  edge 2 req->idle select e:(const (label id_t:(range (int) "0" "N - 1"))) select s:(const (label pid_t:(label #scalarset0:(range (scalar) "0" "2 - 1")))) guard id != e sync c[e]! assign 1
  edge 3 wait->cs uncontrollable guard 1 assign 1
  edge 4 cs->idle guard 1 assign id = 0
template Gate restricted {} init open
  location 0 open
  edge 0 open->open guard 1 sync c[0]? assign 1
template A restricted {n} init s
  param n (const (int))
  var a (array (range (int) "-32767" "32767") (range (int) "0" "n - 1"))
  location 0 s
var M (const (int)) = N + 1
instance P1 of P arguments 2 unbound 0 pid=1 shared=id restricted {}
instance A1 of A arguments 1 unbound 1 n=k + 1 restricted {k}
instance A2 of A arguments 1 unbound 0 n=M restricted {M,N}
instance Ps of P arguments 2 unbound 1 pid=i shared=id restricted {}
instance Ps2 of P arguments 1 unbound 0 i=2 pid=i shared=id restricted {}
process Gate
process P1
process Ps set
priority Gate 0
priority P1 1
priority Ps 1
chan priority go 0
chan priority c[0] 1
chan priority c[1] 1
default chan priority 1 (priorities)
)");
}

// The field name in "a: 1" is dropped from the dump, and true and false print as 1 and 0. The
// second scalar set is numbered #scalarset1, so numbering goes on across declarations. Local
// variables print with their full types, and a for-range iterator becomes a const range. A
// progress entry without a guard prints an empty guard. With no priorities given, P and the
// default channel priority are 0.
TEST(SystemBuilderTest, DeclarationsAndFunctions) {
    EXPECT_EQ(
        read(R"(
typedef struct { int[0,3] a; bool b[2]; } rec_t;
typedef struct { rec_t inner[2]; struct { int d; } e; } outer_t;
const int Q = 4;
rec_t r = { a: 1, { true, false } };
outer_t o;
int[0,Q] queue[Q];
int len = 0;
scalar[2] sc;
int arr[scalar[2]];
void enqueue(int x) { queue[len] = x; len++; }
int dequeue() {
  int head = queue[0];
  int i = 0;
  while (i < len - 1) { queue[i] = queue[i + 1]; i++; }
  len--;
  return head;
}
int sum(const int &limit) {
  int s = 0;
  for (i : int[0, Q - 1]) s += queue[i];
  for (s = s; s > limit; s--) ;
  do { int t = 1; s = s - t; } while (s > 50);
  if (s > 10) return s; else { return 0; }
}
before_update { len = len }
after_update { o.e.d = 0 }
process P() { state l; init l; }
system P;
progress { len > 0 : len; sc; }
)"),
        R"(typedef rec_t (struct a:(range (int) "0" "3") b:(array (bool) (range (int) "0" "2 - 1")))
typedef outer_t (struct inner:(array (label rec_t:(struct a:(range (int) "0" "3") b:(array (bool) (range (int) "0" "2 - 1")))) (range (int) "0" "2 - 1")) e:(struct d:(range (int) "-32767" "32767")))
var Q (const (int)) = 4
var r (label rec_t:(struct a:(range (int) "0" "3") b:(array (bool) (range (int) "0" "2 - 1")))) = { 1, { 1, 0 } }
var o (label outer_t:(struct inner:(array (label rec_t:(struct a:(range (int) "0" "3") b:(array (bool) (range (int) "0" "2 - 1")))) (range (int) "0" "2 - 1")) e:(struct d:(range (int) "-32767" "32767"))))
var queue (array (range (int) "0" "Q") (range (int) "0" "Q - 1"))
var len (range (int) "-32767" "32767") = 0
var sc (label #scalarset0:(range (scalar) "0" "2 - 1"))
var arr (array (range (int) "-32767" "32767") (label #scalarset1:(range (scalar) "0" "2 - 1")))
function enqueue (function (void) x:(range (int) "-32767" "32767")) { queue[len] = x; len++; }
function dequeue (function (range (int) "-32767" "32767")) { (range (int) "-32767" "32767") head = queue[0]; (range (int) "-32767" "32767") i = 0; while (i < len - 1) { queue[i] = queue[i + 1]; i++; } len--; return head; }
function sum (function (range (int) "-32767" "32767") limit:(ref (const (int)))) { (range (int) "-32767" "32767") s = 0; for (i : (const (range (int) "0" "Q - 1"))) s += queue[i]; for (s = s; s > limit; s--) ; do { (range (int) "-32767" "32767") t = 1; s = s - t; } while (s > 50); if (s > 10) return s; else { return 0; } }
template P restricted {} init l
  location 0 l
process P
progress len > 0 : len
progress  : sc
priority P 0
default chan priority 0
before len = len
after o.e.d = 0
)");
}

// Elements of a list initialiser keep their values; the list's type names
// the fields given.
TEST(SystemBuilderTest, ListInitialiser) {
    // The list keeps one unnamed field: "(struct a:(int) (int))" for "a: 1, 2".
    TimedAutomataSystem document;
    readInto(document, "struct { int a; int b; } r = { a: 1, 2 };", true, PART_DECLARATION);
    expression_t init = document.getGlobals().variables.back().expr;
    EXPECT_EQ(init.getKind(), LIST);
    EXPECT_EQ(init.getType().toString(), "(struct a:(int) (int))");
    EXPECT_EQ(init[0].getType().toString(), "(int)");
}

// Shows the old syntax: "const N 2" without '=', and the parameter group "int r, s; const c",
// where r and s become references and c a const int. Invariant and guard lists are joined with &&,
// and ":=" prints as "=". The edge "-> s0" reuses source s0.
TEST(SystemBuilderTest, OldSyntax) {
    EXPECT_EQ(read(R"(
const N 2, K[2] {1, 2};
clock x, y;
int v;
chan a;
process P(int r, s; const c) {
  int w;
  state s0 {x < 5, y <= 3}, s1;
  commit s1;
  init s0;
  trans s0 -> s1 { guard x > 1, y < K[1]; sync a!; assign x := 0, r := c; }, -> s0 {};
}
Q = P(v, v, N);
system Q;
)",
                   false),
              R"(var N (const (int)) = 2
var K (array (const (int)) (range (int) "0" "2 - 1")) = { 1, 2 }
var x (clock)
var y (clock)
var v (range (int) "-32767" "32767")
var a (channel)
template P restricted {} init s0
  param r (ref (range (int) "-32767" "32767"))
  param s (ref (range (int) "-32767" "32767"))
  param c (const (int))
  var w (range (int) "-32767" "32767")
  location 0 s0 {x < 5 && y <= 3}
  location 1 s1 committed
  edge 0 s0->s1 guard x > 1 && y < K[1] sync a! assign x = 0, r = c
  edge 1 s0->s0 guard 1 assign 1
instance Q of P arguments 3 unbound 0 c=N r=v s=v restricted {}
process Q
priority Q 0
default chan priority 0
)");
}

// Columns count from 0 and the end column is exclusive: "c = 1" in "clock c = 1" starts at 6 and
// ends at 11. Lines of the case text with no fault, such as "int ok[2] = {1, 2}", add nothing.
// Only the function that calls itself is reported for recursion, and g's call to f is not. g,
// which returns in both branches, and the void h need no return. Warnings come after all errors,
// whatever their column: the shadow warning at column 142 follows the error at 161.
TEST(SystemBuilderTest, Errors) {
    struct Case {
        part_t part;
        const char* text;
        const char* problems;
    } cases[] = {
        {PART_DECLARATION, "clock c = 1; const int N; int ok[2] = {1, 2}; const int M = 1;",
         "$Cannot_have_initialiser at line 1 column 6 to line 1 column 11\n"
         "$Constants_must_have_an_initialiser at line 1 column 23 to line 1 column 24\n"},
        {PART_DECLARATION, "void f() { clock c; }",
         "$Type_is_not_allowed_in_functions at line 1 column 17 to line 1 column 18\n"},
        {PART_DECLARATION, "struct { const int a; clock c; int b[2]; struct { int d; } e[2]; } s;",
         "$Constant_fields_not_allowed_in_struct at line 1 column 19 to line 1 column 20\n"
         "$Invalid_type_in_structure at line 1 column 28 to line 1 column 29\n"
         "$Constants_must_have_an_initialiser at line 1 column 67 to line 1 column 68\n"},
        {PART_DECLARATION, "int a[bool]; int b[const int];",
         "$Array_must_be_defined_over_an_integer_range_or_a_scalar_set at line 1 column 5 to line "
         "1 column 11\n"
         "$Array_must_be_defined_over_an_integer_range_or_a_scalar_set at line 1 column 18 to line "
         "1 column 29\n"},
        {PART_DECLARATION, "scalar[2] sa[2] = {0, 1}; int ia[scalar[2]] = {0, 1};",
         "$Cannot_have_initialiser at line 1 column 10 to line 1 column 24\n"
         "$Cannot_have_initialiser at line 1 column 30 to line 1 column 52\n"},
        {PART_DECLARATION,
         "int f() { if (true) return 1; } int g() { if (true) return 1; else return 2; } "
         "void h() { }",
         "$Return_statement_expected at line 1 column 30 to line 1 column 31\n"},
        {PART_DECLARATION, "int f() { return f(); } int g() { return f(); }",
         "$Recursion_is_not_allowed at line 1 column 17 to line 1 column 19\n"},
        {PART_DECLARATION, "void f() { return 1; } int g() { return; }",
         "$return_with_a_value_in_function_returning_void at line 1 column 11 to line 1 column 20\n"
         "$return_with_no_value_in_function_returning_non-void at line 1 column 33 to line 1 "
         "column 40\n"},
        {PART_DECLARATION, "int x; int x; void x() {}",
         "$Duplicate_definition_of x at line 1 column 11 to line 1 column 12\n"
         "$Duplicate_definition_of x at line 1 column 14 to line 1 column 20\n"},
        {PART_DECLARATION,
         "int g; process P() { clock x; state a, a; commit a, g; urgent a; init b; "
         "trans a -> b {}, b -> a {}, a -> a { select i : bool, j : const int, x : int[0,1]; }; }"
         " process P() { state s; init s; }",
         "$Duplicate_definition_of a at line 1 column 39 to line 1 column 40\n"
         "$Location_expected at line 1 column 49 to line 1 column 53\n"
         "$States_cannot_be_committed_and_urgent_at_the_same_time at line 1 column 62 to line 1 "
         "column 63\n"
         "$Location_expected at line 1 column 65 to line 1 column 72\n"
         "$No_such_location_(destination) at line 1 column 79 to line 1 column 85\n"
         "$No_such_location_(source) at line 1 column 90 to line 1 column 96\n"
         "$Scalar_set_or_integer_expected at line 1 column 117 to line 1 column 125\n"
         "$Range_expected at line 1 column 127 to line 1 column 140\n"
         "$Duplicate_definition_of P at line 1 column 161 to line 1 column 174\n"
         "x $shadows_a_variable at line 1 column 142 to line 1 column 154\n"},
        {PART_MODEL,
         "process T(int a, int b) { state s; init s; } int x; Q1 = T(); Q2 = T(x, x, x); "
         "Q3 = x(); Q4 = T(x, x); Q4 = T(x, x); system T, T, Q1, Q4 < Z;",
         "$Too_few_arguments at line 1 column 52 to line 1 column 61\n"
         "$Too_many_arguments at line 1 column 62 to line 1 column 78\n"
         "$Not_a_template at line 1 column 79 to line 1 column 85\n"
         "$Duplicate_definition_of Q4 at line 1 column 103 to line 1 column 109\n"
         "$Not_a_template: T at line 1 column 127 to line 1 column 128\n"
         "$No_such_process: Q1 at line 1 column 130 to line 1 column 132\n"
         "$No_such_process: Z at line 1 column 139 to line 1 column 140\n"},
    };
    // Each case is read as the part it names.
    for (const Case& c : cases) EXPECT_EQ(problems(c.text, c.part), c.problems) << c.text;
}

// The builder's own reports are finished text: a long name is not cut short as
// a formatted report would be.
TEST(SystemBuilderTest, LongNamesReachTheReportsWhole) {
    // 300 characters, used for a global int, a template and a select binding.
    const std::string name(300, 'n');
    const std::string text = "int " + name + "; process " + name +
                             "() { state s; init s; trans s -> s { select " + name +
                             " : int[0,1]; }; }";
    TimedAutomataSystem document;
    // The template clashes with the int, and the select binding shadows it.
    readInto(document, text.c_str(), true, PART_DECLARATION);
    ASSERT_EQ(document.getErrors().size(), 1u);
    EXPECT_EQ(document.getErrors()[0].message, "$Duplicate_definition_of " + name);
    ASSERT_EQ(document.getWarnings().size(), 1u);
    EXPECT_EQ(document.getWarnings()[0].message, name + " $shadows_a_variable");
}

// A syntax error among a function's local declarations leaves the function
// open; the next function keeps its own body. A parse that gives up
// inside nested blocks leaves them for the builder to delete.
TEST(SystemBuilderTest, FunctionLeftOpenBySyntaxError) {
    // The missing ';' after "x = 1" leaves f with x only, and "int y = 2;" is lost, yet g and h
    // are still declared. Input ends inside h's nested blocks, so h prints with an empty body. The
    // dump is not checked for leftover expressions because there are errors.
    EXPECT_EQ(read("void f() { int x = 1 int y = 2; int g() { return 1; }\n"
                   "void h() { { int a; while (a) { a--; ",
                   true, PART_DECLARATION),
              R"(function f (function (void)) { (range (int) "-32767" "32767") x = 1; }
function g (function (range (int) "-32767" "32767")) { return 1; }
function h (function (void)) { }
default chan priority 0
syntax error, unexpected T_INT, expecting ';' or ',' at line 1 column 21 to line 1 column 24
syntax error, unexpected $end at line 2 column 36 to line 2 column 37
)");
}

// A template declared in a template's own declarations, as an XML model can
// have it, is refused and built on its own; the outer template goes on.
TEST(SystemBuilderTest, TemplateInsideTemplate) {
    // Drives the builder directly, one element and text at a time, as in the first two XML tests.
    TimedAutomataSystem document;
    {
        SystemBuilder builder(&document);
        // Starts an element's text and moves one character in, so reports placed at the element
        // span column 0 to 1.
        auto element = [&builder](const char* path) {
            beginText(&builder, path);
            advancePosition(&builder, 1);
        };
        auto part = [&builder](const char* text, part_t code, const char* path) {
            parseModelPart(text, &builder, true, code, path);
        };
        // The outer template P is opened here and stays open until procEnd.
        element("/nta/template[1]");
        builder.procBegin("P");
        // The nested process Q is refused but built as a template of its own, and before_update is
        // refused here as well. Meanwhile y becomes a variable of P.
        part("int y; process Q() { state s; init s; } before_update { y = 1 }", PART_DECLARATION,
             "/nta/template[1]/declaration");
        element("/nta/template[1]/location[1]");
        builder.procState("a", false);
        element("/nta/template[1]");
        builder.procStateInit("a");
        // This edge is made, so the guard "y == 0" lands on edge 0.
        builder.procEdgeBegin("a", "a", true);
        part("y == 0", PART_GUARD, "/nta/template[1]/transition[1]/label[1]");
        builder.procEdgeEnd("a", "a");
        // The labels of an edge that could not be made change no edge.
        builder.procEdgeBegin("nowhere", "a", true);
        // None of these four labels gives a report or changes edge 0.
        part("i : int[0,1]", PART_SELECT, "/nta/template[1]/transition[2]/label[1]");
        part("y > 1", PART_GUARD, "/nta/template[1]/transition[2]/label[2]");
        part("y!", PART_SYNC, "/nta/template[1]/transition[2]/label[3]");
        part("y = 2", PART_ASSIGN, "/nta/template[1]/transition[2]/label[4]");
        builder.procEdgeEnd("nowhere", "a");
        element("/nta/template[1]");
        builder.procEnd();
        // Operations that need an open template or function, outside of both.
        element("/nta");
        // Each of these three calls reports "Not_inside_a_template" once, since P is closed.
        builder.procState("z", false);
        builder.procStateInit("z");
        builder.procEdgeBegin("a", "a", true);
        // Reports a return outside any function.
        builder.returnStatement(false);
        builder.done();
        // Even after these failed calls the builder holds no expressions.
        EXPECT_TRUE(builder.getExpressions().empty());
    }
    EXPECT_EQ(dumpDocument(document) + dumpErrors(document), R"(template P restricted {} init a
  var y (range (int) "-32767" "32767")
  location 0 a
  edge 0 a->a guard y == 0 assign 1
template Q restricted {} init s
  location 0 s
default chan priority 0
$Templates_cannot_be_nested in /nta/template[1]/declaration at line 1 column 7 to line 1 column 20
'before_update' $not_allowed_in_templates in /nta/template[1]/declaration at line 1 column 56 to line 1 column 61
$No_such_location_(source) in /nta/template[1]/transition[1]/label[1] at line 1 column 0 to line 1 column 6
$Not_inside_a_template in /nta at line 1 column 0 to line 1 column 1
$Not_inside_a_template in /nta at line 1 column 0 to line 1 column 1
$Not_inside_a_template in /nta at line 1 column 0 to line 1 column 1
$Cannot_return_outside_of_function_declaration in /nta at line 1 column 0 to line 1 column 1
)");
}

}  // namespace
