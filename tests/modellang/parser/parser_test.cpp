/*
 * Runs the model and property parsers over short texts and compares the builder calls they make,
 * as logged by RecordingBuilder, with expected strings. Most tests are table rows: run picks the
 * parser entry point and switches position recording on when the expected log holds "@", and check
 * gives each row a fresh builder and compares both the return value and the log. The remaining
 * tests cover exceptions thrown by a builder, the parser's stack limit, positions that run on
 * across several pieces parsed into one builder, and whole texts read from strings or FILE
 * streams. Some state outlives a single parse: positions continue from piece to piece, and the
 * scanner state released by kesto_lex_cleanup has to be rebuilt by the next parse.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modellang/parser/grammar.h"
#include "modellang/parser/not_supported_exception.h"
#include "modellang/parser/parser.h"
#include "modellang/parser/scanner.h"
#include "modellang/type_exception.h"
#include "recording_builder.h"

namespace {

using namespace KESTO;

// NEW and OLD only choose the bool passed to parseModelPart, true for NEW. PROPERTY sends the text
// to parsePropertyText instead, which takes no part.
enum Syntax { NEW, OLD, PROPERTY };

// One table row. result defaults to 0, the parser's success value, and only the failing rows set
// -1. A row whose log holds a recovered syntax error can still expect 0, as in the old-syntax
// instantiation row "A = P(); B = ; C = Q(1);".
struct Case {
    Syntax syntax;
    int32_t part;  // unused for properties
    const char* text;
    const char* calls;  // RecordingBuilder::log(); with "@" when it records positions
    int32_t result = 0;
};

// Returns whatever the chosen parser returns. Every model part is parsed with an empty path, so
// line entries carry "".
int32_t run(RecordingBuilder& builder, const Case& c) {
    // Rows without "@" compare logs that have no ranges, so a row only has to spell out positions
    // when it is about them.
    builder.withPositions = std::string(c.calls).find('@') != std::string::npos;
    if (c.syntax == PROPERTY) return parsePropertyText(c.text, &builder);
    return parseModelPart(c.text, &builder, c.syntax == NEW, c.part, "");
}

// A fresh builder per row keeps rows apart: types starts empty, so a typedef in one row does not
// make its name a type in the next, and base() is taken from this row's first piece.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        RecordingBuilder builder;
        // Both checks are EXPECT, not ASSERT, so a wrong return value still shows the log
        // difference too. Streaming c.text names the failing row.
        EXPECT_EQ(run(builder, c), c.result) << c.text;
        EXPECT_EQ(builder.log(), c.calls) << c.text;
    }
}

// Shows the order in which declarations reach the builder: the base type first, then per
// declarator a typeDuplicate, any array sizes and any initialiser, then declVar with true only
// when an initialiser was given, and one typePop at the end. For "int x = 1, y;" that gives
// exprNar(1) declVar(x,1), then declVar(y,0).
TEST(ParserTest, Declarations) {
    check({
        {NEW, PART_DECLARATION, "int x = 1, y;",
         "typeInt(0) typeDuplicate() exprNar(1) declVar(x,1) typeDuplicate() declVar(y,0) "
         "typePop()"},
        // The rightmost bracket is applied first.
        {NEW, PART_DECLARATION, "int a[2][3];",
         "typeInt(0)@0-3 typeDuplicate()@4-5 exprNar(2)@6-7 exprNar(3)@9-10 "
         "typeArrayOfSize(0)@8-11 typeArrayOfSize(0)@5-8 declVar(a,0)@4-11 typePop()@0-12"},
        {NEW, PART_DECLARATION, "int a[int[0,3]][2];",
         "typeInt(0) typeDuplicate() exprNar(0) exprNar(3) typeBoundedInt(0) exprNar(2) "
         "typeArrayOfSize(1) typeArrayOfType(1) declVar(a,0) typePop()"},
        // A typedef name scans as a type name from the next token on.
        {NEW, PART_DECLARATION, "typedef int T; T x;",
         "typeInt(0) typeDuplicate() declTypeDef(T) typePop() typeName(0,T) typeDuplicate() "
         "declVar(x,0) typePop()"},
        {NEW, PART_DECLARATION, "struct { int a, b; bool c[2]; } s = { a: 1, 2, {3} };",
         "typeInt(0) typeDuplicate() structField(a) typeDuplicate() structField(b) typePop() "
         "typeBool(0) typeDuplicate() exprNar(2) typeArrayOfSize(0) structField(c) typePop() "
         "typeStruct(0,3) typeDuplicate() exprNar(1) declFieldInit(a) exprNar(2) declFieldInit() "
         "exprNar(3) declFieldInit() declInitialieserList(1) declFieldInit() "
         "declInitialieserList(3) declVar(s,1) typePop()"},
        {NEW, PART_DECLARATION,
         "const int N = 1; urgent broadcast chan c; urgent chan u; broadcast chan b; meta bool m; "
         "int[0,N] r; clock t; scalar[3] s; const scalar[2] q;",
         "typeInt(1) typeDuplicate() exprNar(1) declVar(N,1) typePop() "
         "typeChannel(6) typeDuplicate() declVar(c,0) typePop() "
         "typeChannel(2) typeDuplicate() declVar(u,0) typePop() "
         "typeChannel(4) typeDuplicate() declVar(b,0) typePop() "
         "typeBool(8) typeDuplicate() declVar(m,0) typePop() "
         "exprNar(0) exprId(N) typeBoundedInt(0) typeDuplicate() declVar(r,0) typePop() "
         "typeClock() typeDuplicate() declVar(t,0) typePop() "
         "exprNar(3) typeScalar(0) typeDuplicate() declVar(s,0) typePop() "
         "exprNar(2) typeScalar(1) typeDuplicate() declVar(q,0) typePop()"},
        {NEW, PART_DECLARATION, "void f(int &a, bool b[2]) { int x; x = a; return; }",
         "typeVoid() typeInt(0) declParameter(a,1) typeBool(0) exprNar(2) typeArrayOfSize(0) "
         "declParameter(b,0) declFuncBegin(f) typeInt(0) typeDuplicate() declVar(x,0) typePop() "
         "exprId(x) exprId(a) exprAssignment(40) exprStatement() returnStatement(0) "
         "declFuncEnd()"},
        {NEW, PART_DECLARATION, "before_update { x = 1 } after_update { y++ }",
         "exprId(x) exprNar(1) exprAssignment(40) beforeUpdate() exprId(y) exprPostIncrement() "
         "afterUpdate()"},
        {NEW, PART_DECLARATION, "chan priority a, b[1] < default < c;",
         "exprId(a) chanPriority() exprId(b) exprNar(1) exprArray() chanPriority() "
         "incChanPriority() defaultChanPriority() incChanPriority() exprId(c) chanPriority()"},
        {NEW, PART_DECLARATION, "", ""},
    });
}

// Loops and ifs reach the builder as Begin and End brackets around their parts. In the positions
// row the inner if, which has an else, ends with ifEnd(1), and the outer if ends with ifEnd(0)
// logged as "@-".
TEST(ParserTest, Statements) {
    check({
        {NEW, PART_DECLARATION, "void f() { for (i = 0; i < 2; i++) ; }",
         "typeVoid() declFuncBegin(f) exprId(i) exprNar(0) exprAssignment(40) exprId(i) "
         "exprNar(2) exprBinary(20) exprId(i) exprPostIncrement() forBegin() emptyStatement() "
         "forEnd() declFuncEnd()"},
        {NEW, PART_DECLARATION, "void f() { while (c) { int y; } do ; while (d); }",
         "typeVoid() declFuncBegin(f) whileBegin() exprId(c) blockBegin() typeInt(0) "
         "typeDuplicate() declVar(y,0) typePop() blockEnd() whileEnd() doWhileBegin() "
         "emptyStatement() exprId(d) doWhileEnd() declFuncEnd()"},
        {NEW, PART_DECLARATION, "void f() { for (j : int[0,1]) ; }",
         "typeVoid() declFuncBegin(f) exprNar(0) exprNar(1) typeBoundedInt(0) iterationBegin(j) "
         "emptyStatement() iterationEnd(j) declFuncEnd()"},
        // The else belongs to the inner if; an if without else ends at the
        // default position.
        {NEW, PART_DECLARATION, "void f() { if (a) if (b) x = 1; else x = 2; }",
         "typeVoid()@0-4 declFuncBegin(f)@0-6 ifBegin()@11-15 exprId(a)@15-16 ifBegin()@18-22 "
         "exprId(b)@22-23 exprId(x)@25-26 exprNar(1)@29-30 exprAssignment(40)@25-30 "
         "exprStatement()@25-31 ifElse()@32-36 exprId(x)@37-38 exprNar(2)@41-42 "
         "exprAssignment(40)@37-42 exprStatement()@37-43 ifEnd(1)@36-36 ifEnd(0)@- "
         "declFuncEnd()@44-45"},
        // "break" is no keyword: an expression statement.
        {NEW, PART_DECLARATION, "int f() { break; return 1; }",
         "typeInt(0) declFuncBegin(f) exprId(break) exprStatement() exprNar(1) "
         "returnStatement(1) declFuncEnd()"},
    });
}

// First a whole process declaration, then each PART_ entry point fed only its fragment. Guard,
// sync and assign fragments still end in procGuard, procSync and procUpdate, as they do inside a
// trans. procSync gets 1 for "!" and 0 for "?", and only PART_MODEL ends with done().
TEST(ParserTest, Templates) {
    check({
        {NEW, PART_DECLARATION,
         "process P(const int n) { clock x; state s0 {x <= n}, s1; commit s1; urgent s0; "
         "init s0; trans s0 -> s1 { select i : int[0,n]; guard x > i; sync c[i]!; "
         "assign x = 0; }, -> s0 {}, s1 -u-> s0 { sync c[0]?; }, -u-> s1 {}; }",
         "typeInt(1) declParameter(n,0) procBegin(P) typeClock() typeDuplicate() declVar(x,0) "
         "typePop() exprId(x) exprId(n) exprBinary(21) procState(s0,1) procState(s1,0) "
         "procStateCommit(s1) procStateUrgent(s0) procStateInit(s0) procEdgeBegin(s0,s1,1) "
         "exprNar(0) exprId(n) typeBoundedInt(0) procSelect(i) exprId(x) exprId(i) "
         "exprBinary(25) procGuard() exprId(c) exprId(i) exprArray() procSync(1) exprId(x) "
         "exprNar(0) exprAssignment(40) procUpdate() procEdgeEnd(s0,s1) procEdgeBegin(s0,s0,1) "
         "procEdgeEnd(s0,s0) procEdgeBegin(s1,s0,0) exprId(c) exprNar(0) exprArray() "
         "procSync(0) procEdgeEnd(s1,s0) procEdgeBegin(s1,s1,0) procEdgeEnd(s1,s1) procEnd()"},
        {NEW, PART_DECLARATION, "process Q() { state s; init s; }",
         "procBegin(Q) procState(s,0) procStateInit(s) procEnd()"},
        {NEW, PART_INSTANTIATION, "P1(int a) = P(a, 2); Q = P();",
         "typeInt(0) declParameter(a,0) instantiationBegin(P1,1,P) exprId(a) exprNar(2) "
         "instantiationEnd(P1,1,P,2) instantiationBegin(Q,0,P) instantiationEnd(Q,0,P,0)"},
        {NEW, PART_SYSTEM, "P1 = P(); system P1, Q < R; progress { x : y; z; }",
         "instantiationBegin(P1,0,P) instantiationEnd(P1,0,P,0) process(P1) process(Q) "
         "incProcPriority() process(R) exprId(x) exprId(y) declProgress(1) exprId(z) "
         "declProgress(0)"},
        {NEW, PART_MODEL, "int x; system P;",
         "typeInt(0) typeDuplicate() declVar(x,0) typePop() process(P) done()"},
        {NEW, PART_LOCAL_DECLARATION, "int x; void f() { }",
         "typeInt(0) typeDuplicate() declVar(x,0) typePop() typeVoid() declFuncBegin(f) "
         "declFuncEnd()"},
        {NEW, PART_PARAMETERS, "int a, bool &b",
         "typeInt(0) declParameter(a,0) typeBool(0) declParameter(b,1)"},
        {NEW, PART_INVARIANT, "x < 3", "exprId(x) exprNar(3) exprBinary(20)"},
        {NEW, PART_SELECT, "i : int[0,1], j : bool",
         "exprNar(0) exprNar(1) typeBoundedInt(0) procSelect(i) typeBool(0) procSelect(j)"},
        {NEW, PART_GUARD, "a && b", "exprId(a) exprId(b) exprBinary(10) procGuard()"},
        {NEW, PART_SYNC, "c?", "exprId(c) procSync(0)"},
        // After "?" a token that can start an expression makes it conditional.
        {NEW, PART_SYNC, "c ? x : y !", "exprId(c) exprId(x) exprId(y) exprInlineIf() procSync(1)"},
        {NEW, PART_ASSIGN, "x = 1, y += 2",
         "exprId(x) exprNar(1) exprAssignment(40) exprId(y) exprNar(2) exprAssignment(41) "
         "exprComma() procUpdate()"},
    });
}

// Logs are in postfix order, so where exprBinary falls shows the grouping. In "a - b + c % d",
// exprBinary(1) follows b at once, so a - b groups first, while c % d is reduced before the outer
// exprBinary(0). Kind numbers are compared exactly as the parser passes them.
TEST(ParserTest, ExpressionPrecedence) {
    check({
        {NEW, PART_EXPRESSION, "a imply b imply c",
         "exprId(a) exprUnary(30) exprId(b) exprBinary(11) exprUnary(30) exprId(c) "
         "exprBinary(11)"},
        {NEW, PART_EXPRESSION, "a or b imply c",
         "exprId(a) exprId(b) exprBinary(11) exprUnary(30) exprId(c) exprBinary(11)"},
        {NEW, PART_EXPRESSION, "a = b or c",
         "exprId(a) exprId(b) exprAssignment(40) exprId(c) exprBinary(11)"},
        {NEW, PART_EXPRESSION, "not a = b", "exprId(a) exprId(b) exprAssignment(40) exprUnary(30)"},
        {NEW, PART_EXPRESSION, "a <? b << c",
         "exprId(a) exprId(b) exprId(c) exprBinary(8) exprBinary(12)"},
        {NEW, PART_EXPRESSION, "a ? b : c ? d : e",
         "exprId(a) exprId(b) exprId(c) exprId(d) exprId(e) exprInlineIf() exprInlineIf()"},
        {NEW, PART_EXPRESSION, "a = b -= c",
         "exprId(a) exprId(b) exprId(c) exprAssignment(42) exprAssignment(40)"},
        {NEW, PART_EXPRESSION, "-a * b", "exprId(a) exprUnary(1) exprId(b) exprBinary(2)"},
        {NEW, PART_EXPRESSION, "a < b == c",
         "exprId(a) exprId(b) exprBinary(20) exprId(c) exprBinary(22)"},
        {NEW, PART_EXPRESSION, "a & b ^ c | d",
         "exprId(a) exprId(b) exprBinary(5) exprId(c) exprBinary(7) exprId(d) exprBinary(6)"},
        {NEW, PART_EXPRESSION, "a || b && c",
         "exprId(a) exprId(b) exprId(c) exprBinary(10) exprBinary(11)"},
        {NEW, PART_EXPRESSION, "a - b + c % d",
         "exprId(a) exprId(b) exprBinary(1) exprId(c) exprId(d) exprBinary(4) exprBinary(0)"},
        {NEW, PART_EXPRESSION, "W + U", "exprId(W) exprId(U) exprBinary(0)"},
        {NEW, PART_EXPRESSION, "f() + g(1, x)",
         "exprId(f) exprCallBegin() exprCallEnd(0) exprId(g) exprCallBegin() exprNar(1) "
         "exprId(x) exprCallEnd(2) exprBinary(0)"},
        {NEW, PART_EXPRESSION, "s.a[1]' >? ++b--",
         "exprId(s) exprDot(a) exprNar(1) exprArray() exprUnary(14) exprId(b) "
         "exprPostDecrement() exprPreIncrement() exprBinary(13)"},
        {NEW, PART_EXPRESSION, "true and !false",
         "exprTrue() exprFalse() exprUnary(30) exprBinary(10)"},
        {NEW, PART_EXPRESSION, "forall (i : int[0,2]) a[i] and exists (j : bool) j",
         "exprNar(0) exprNar(2) typeBoundedInt(0) exprForAllBegin(i) exprId(a) exprId(i) "
         "exprArray() typeBool(0) exprExistsBegin(j) exprId(j) exprExistsEnd(j) exprBinary(10) "
         "exprForAllEnd(i)"},
    });
}

// Each property ends with its own property() call. In the positions row, ranges are raw character
// offsets that count "\r" and blank lines, so "E<> p" spans 1-6 and "A[] q" spans 10-15. Empty
// text returns 0 with no calls.
TEST(ParserTest, Properties) {
    check({
        {PROPERTY, 0, "E<> p --> q", "exprId(p) exprUnary(60) exprId(q) exprBinary(64) property()"},
        {PROPERTY, 0, "forall (i : int[0,2]) p imply q",
         "exprNar(0) exprNar(2) typeBoundedInt(0) exprForAllBegin(i) exprId(p) exprUnary(30) "
         "exprId(q) exprBinary(11) exprForAllEnd(i) property()"},
        {PROPERTY, 0, "A[ p U q ]\nA[p W q]",
         "exprId(p) exprId(q) exprBinary(65) property() exprId(p) exprId(q) exprBinary(66) "
         "property()"},
        {PROPERTY, 0, "\nE<> p\n\r\n\nA[] q\n",
         "exprId(p)@5-6 exprUnary(60)@1-6 property()@1-6 exprId(q)@14-15 exprUnary(63)@10-15 "
         "property()@10-15"},
        {PROPERTY, 0, "A<> deadlock\nE[] x",
         "exprDeadlock() exprUnary(62) property() exprId(x) exprUnary(61) property()"},
        {PROPERTY, 0, "", ""},
    });
}

// Old syntax writes constants without "=", assigns with ":=", writes guards as "=<" and "=>", and
// joins invariant and guard conditions by comma into exprBinary(10), the same kind "a && b" yields
// in new syntax. The error rows here expect 0 because recovery lets the parse go on.
TEST(ParserTest, OldSyntax) {
    check({
        {OLD, PART_DECLARATION, "const N 5, M[2] {1, 2};",
         "typeInt(1) typeDuplicate() exprNar(5) declVar(N,1) typeDuplicate() exprNar(2) "
         "typeArrayOfSize(0) exprNar(1) declFieldInit() exprNar(2) declFieldInit() "
         "declInitialieserList(2) declVar(M,1) typePop()"},
        {OLD, PART_DECLARATION,
         "process P(int a, b; const c) { int x; state s0 {x < 5, y < 3}, s1; init s0; "
         "trans s0 -> s1 { guard x > 1, y > 2; sync c!; assign x := 0; }, -> s0 { }; }",
         "typeInt(0) typeDuplicate() declParameter(a,1) typeDuplicate() declParameter(b,1) "
         "typePop() typeInt(1) declParameter(c,0) procBegin(P) typeInt(0) typeDuplicate() "
         "declVar(x,0) typePop() exprId(x) exprNar(5) exprBinary(20) exprId(y) exprNar(3) "
         "exprBinary(20) exprBinary(10) procState(s0,1) procState(s1,0) procStateInit(s0) "
         "procEdgeBegin(s0,s1,1) exprId(x) exprNar(1) exprBinary(25) exprId(y) exprNar(2) "
         "exprBinary(25) exprBinary(10) procGuard() exprId(c) procSync(1) exprId(x) exprNar(0) "
         "exprAssignment(40) procUpdate() procEdgeEnd(s0,s1) procEdgeBegin(s0,s0,1) "
         "procEdgeEnd(s0,s0) procEnd()"},
        {OLD, PART_MODEL, "int x; process P { state s; init s; } P1 = P(); system P1;",
         "typeInt(0) typeDuplicate() declVar(x,0) typePop() procBegin(P) procState(s,0) "
         "procStateInit(s) procEnd() instantiationBegin(P1,0,P) instantiationEnd(P1,0,P,0) "
         "process(P1) done()"},
        {OLD, PART_INSTANTIATION, "A = P(); B = ; C = Q(1);",
         "instantiationBegin(A,0,P) instantiationEnd(A,0,P,0) "
         "error(syntax error, unexpected ';', expecting T_ID or 'A' or 'U' or 'W') "
         "instantiationBegin(C,0,Q) exprNar(1) instantiationEnd(C,0,Q,1)"},
        {OLD, PART_PARAMETERS, "int a; const b, c",
         "typeInt(0) typeDuplicate() declParameter(a,1) typePop() typeInt(1) declParameter(b,0) "
         "typeInt(1) declParameter(c,0)"},
        {OLD, PART_LOCAL_DECLARATION, "const N 1; int x;",
         "typeInt(1) typeDuplicate() exprNar(1) declVar(N,1) typePop() typeInt(0) "
         "typeDuplicate() declVar(x,0) typePop()"},
        {OLD, PART_INVARIANT, "x < 1, y",
         "exprId(x) exprNar(1) exprBinary(20) exprId(y) exprBinary(10)"},
        {OLD, PART_GUARD, "x =< 1, y => 2",
         "exprId(x) exprNar(1) exprBinary(21) exprId(y) exprNar(2) exprBinary(24) exprBinary(10) "
         "procGuard()"},
        {OLD, PART_ASSIGN, "x := 1", "exprId(x) exprNar(1) exprAssignment(40) procUpdate()"},
        {OLD, PART_SYSTEM, "system P;", "process(P)"},
        // A faulty template header still opens the template.
        {OLD, PART_DECLARATION, "process (x) { state s; init s; }",
         "error(syntax error, unexpected '(') "
         "procBegin(_) procState(s,0) procStateInit(s) procEnd()"},
        {OLD, PART_DECLARATION, "process P(int) { state s; init s; }",
         "typeInt(0) typeDuplicate() error(syntax error, unexpected ')', expecting T_ID or 'A' or "
         "'U' or 'W') procBegin(P) procState(s,0) procStateInit(s) procEnd()"},
    });
}

// Rows expecting -1 show that the calls made before the error stay recorded. The old-syntax "const
// N = 5;" row logs an error yet keeps the default result 0.
TEST(ParserTest, SyntaxErrors) {
    check({
        {NEW, PART_DECLARATION, "int x",
         "typeInt(0) typeDuplicate() declVar(x,0) "
         "error(syntax error, unexpected $end, expecting ';' or ',')",
         -1},
        {NEW, PART_SYSTEM, "", "error(syntax error, unexpected $end)", -1},
        {NEW, PART_MODEL, "", "error(syntax error, unexpected $end)", -1},
        {NEW, 13, "x", "error(syntax error, unexpected T_ID)", -1},
        {PROPERTY, 0, "A[] p A[] q",
         "exprId(p) exprUnary(63) property() error(syntax error, unexpected T_AG, expecting $end)",
         -1},
        {PROPERTY, 0, "A[x]", "exprId(x) error(syntax error, unexpected ']')", -1},
        {OLD, PART_DECLARATION, "const N = 5;",
         "typeInt(1) typeDuplicate() error(syntax error, unexpected T_ASSIGNMENT)"},
        // "typedef" is a name in old syntax.
        {OLD, PART_DECLARATION, "typedef int T;",
         "error(syntax error, unexpected T_ID, expecting $end)", -1},
        // Recovery skips to the next ";"; errors among the next three tokens
        // stay silent.
        {NEW, PART_DECLARATION, "int x = ; int ; bool b;",
         "typeInt(0)@0-3 typeDuplicate()@4-5 error(syntax error, unexpected ';')@8-9 "
         "typeInt(0)@10-13 typeBool(0)@16-20 typeDuplicate()@21-22 declVar(b,0)@21-22 "
         "typePop()@16-23"},
        // Error productions of expressions and labels.
        {NEW, PART_EXPRESSION, "f(1 +) + (+) + a[+]",
         "exprId(f) exprCallBegin() exprNar(1) error(syntax error, unexpected ')') exprCallEnd(0) "
         "error(syntax error, unexpected ')') exprFalse() exprBinary(0) exprId(a) "
         "error(syntax error, unexpected ']') exprFalse() exprBinary(0)"},
        {NEW, PART_DECLARATION,
         "process P() { state s {+}; init s; trans s -> s { guard g 1; sync c 2 !; assign +; }; }",
         "procBegin(P) error(syntax error, unexpected '}') procState(s,0) procStateInit(s) "
         "procEdgeBegin(s,s,1) exprId(g) error(syntax error, unexpected T_NAT) procGuard() "
         "exprId(c) error(syntax error, unexpected T_NAT) procSync(1) "
         "error(syntax error, unexpected ';') procEdgeEnd(s,s) procEnd()"},
    });
}

// Fails the way a builder operation reports a model error.
class RefusingBuilder : public RecordingBuilder {
public:
    // Records before throwing, so the log shows exprId(bad) ahead of the error it causes.
    void exprId(const char* name) override {
        RecordingBuilder::exprId(name);
        // The parser turns this TypeException into a handleError call at the failing operation's
        // range, then goes on parsing.
        if (std::string(name) == "bad") throw TypeException("$Unknown_identifier: bad");
    }
};

// The builder's error is reported but the parse still returns 0, and exprBinary(0) still spans the
// whole 0-7.
TEST(ParserTest, BuilderErrorsAreReportedAtTheOperationsRange) {
    RefusingBuilder builder;
    builder.withPositions = true;
    EXPECT_EQ(parseModelPart("1 + bad", &builder, true, PART_EXPRESSION, ""), 0);
    EXPECT_EQ(builder.log(),
              "exprNar(1)@0-1 exprId(bad)@4-7 error($Unknown_identifier: bad)@4-7 "
              "exprBinary(0)@0-7");
}

// Unlike TypeException, a NotSupportedException thrown by a builder operation is not caught by the
// parser and leaves parseModelPart.
TEST(ParserTest, OtherExceptionsLeaveTheParse) {
    class TypelessBuilder : public RecordingBuilder {
        // Calling AbstractBuilder's own typeInt instead of recording is what raises
        // NotSupportedException, with the message checked below.
        void typeInt(int32_t prefix) override { AbstractBuilder::typeInt(prefix); }
    } refusing;
    EXPECT_THROW(
        {
            try {
                // "int x;" reaches typeInt first, so the parse stops there.
                parseModelPart("int x;", &refusing, true, PART_DECLARATION, "");
            } catch (const NotSupportedException& e) {
                EXPECT_STREQ(e.what(), "typeInt is not supported");
                // Rethrows after the message check so EXPECT_THROW still sees the exception type.
                throw;
            }
        },
        NotSupportedException);

    // The next parse starts afresh.
    RecordingBuilder builder;
    // A clean parse right after the escaped exception shows that no half-finished parser state
    // carries over.
    EXPECT_EQ(parseModelPart("bool b;", &builder, true, PART_DECLARATION, ""), 0);
    EXPECT_EQ(builder.log(), "typeBool(0) typeDuplicate() declVar(b,0) typePop()");
}

// Tests the limit on parenthesis nesting: 195 pairs still parse, while 196 make the parser fail
// with -1 and a single "memory exhausted" error.
TEST(ParserTest, StackDepthIsLimited) {
    auto nested = [](int depth) {
        RecordingBuilder builder;
        // For depth 2 this builds "((x))".
        std::string text = std::string(depth, '(') + "x" + std::string(depth, ')');
        int32_t result = parseModelPart(text.c_str(), &builder, true, PART_EXPRESSION, "");
        // Only the errors are returned, so the passing depth compares with an empty list.
        return std::make_pair(result, builder.errors());
    };
    EXPECT_EQ(nested(195), std::make_pair(0, std::vector<std::string>{}));
    EXPECT_EQ(nested(196), std::make_pair(-1, std::vector<std::string>{"error(memory exhausted)"}));
}

// One builder takes three pieces, so positions and line entries pile up across parses. The second
// piece starts at base() + 2, and its "c", at offset 4 within "b\n  c", is reported at 2 + 4 = 6.
TEST(ParserTest, PiecesGetTheirOwnPositionsAndLines) {
    RecordingBuilder builder;
    builder.withPositions = true;
    EXPECT_EQ(parseModelPart("a", &builder, true, PART_EXPRESSION, "/nta/one"), 0);
    EXPECT_EQ(parseModelPart("b\n  c", &builder, true, PART_SELECT, "/nta/two"), -1);
    // "b" starts one position after the end of "a".
    EXPECT_EQ(builder.log(),
              "exprId(a)@0-1 error(syntax error, unexpected T_ID, expecting ':')@6-7");
    // One entry for each of the first two pieces' starts, plus one for the line after the newline
    // in the second piece.
    ASSERT_EQ(builder.lines.size(), 3u);
    EXPECT_EQ(builder.lines[1].position, builder.base() + 2);
    EXPECT_EQ(builder.lines[1].offset, 0u);
    EXPECT_EQ(builder.lines[1].line, 1u);
    EXPECT_EQ(builder.lines[1].path, "/nta/two");
    // Offset 2 is the character after "b\n", inside the second piece.
    EXPECT_EQ(builder.lines[2].offset, 2u);
    EXPECT_EQ(builder.lines[2].line, 2u);

    // An empty piece has no token of its own: its error stays at the last
    // token scanned, in the piece before.
    EXPECT_EQ(parseModelPart("", &builder, true, PART_SYSTEM, "/nta/system"), -1);
    // 6-7 is the range of "c" from the second piece, not a position inside "/nta/system".
    EXPECT_EQ(builder.calls.back(), "error(syntax error, unexpected $end)@6-7");
}

// Writes text to an anonymous temporary file and rewinds it so the parser reads from the start.
// The caller closes the file, which also deletes it.
FILE* withText(const char* text) {
    FILE* file = std::tmpfile();
    std::fputs(text, file);
    std::rewind(file);
    return file;
}

// Covers the whole-text and stream entry points. The bool argument picks the syntax, so false
// accepts the old "const N 1;" form.
TEST(ParserTest, WholeTextsAndStreams) {
    RecordingBuilder empty;
    // An empty whole model is a syntax error, while an empty PART_DECLARATION parses to 0 with no
    // calls.
    EXPECT_EQ(parseModelText("", &empty, true), -1);
    EXPECT_EQ(empty.log(), "error(syntax error, unexpected $end)");

    RecordingBuilder old;
    EXPECT_EQ(parseModelText("const N 1; system P;", &old, false), 0);
    EXPECT_EQ(old.log(),
              "typeInt(1) typeDuplicate() exprNar(1) declVar(N,1) typePop() process(P) done()");

    FILE* file = withText("int x; system P;");
    RecordingBuilder model;
    EXPECT_EQ(parseModelStream(file, &model, true), 0);
    EXPECT_EQ(model.log(), "typeInt(0) typeDuplicate() declVar(x,0) typePop() process(P) done()");
    std::fclose(file);

    file = withText("E<> x\nA[] y\n");
    RecordingBuilder properties;
    EXPECT_EQ(parsePropertyStream(file, &properties), 0);
    EXPECT_EQ(properties.log(),
              "exprId(x) exprUnary(60) property() exprId(y) exprUnary(63) property()");
    std::fclose(file);

    // Scanner state released and rebuilt.
    EXPECT_EQ(kesto_lex_cleanup(), 0);
    RecordingBuilder again;
    EXPECT_EQ(parsePropertyText("A<> z", &again), 0);
    EXPECT_EQ(again.log(), "exprId(z) exprUnary(62) property()");
}

}  // namespace
