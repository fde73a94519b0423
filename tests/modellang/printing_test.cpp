// Printed forms of expressions and types: precedences, parentheses, operator
// texts and type words. Client-visible (parameter bindings, type errors).
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "modellang/expression.h"

using namespace KESTO;

namespace {

// One default position is shared by every built node; the expected texts show that printing
// ignores it.
const position_t here;

class Printing : public ::testing::Test {
protected:
    // Every name that id() may resolve must be added here first; the integer names serve only as
    // operands.
    Printing() : frame(frame_t::makeFrame()) {
        for (const char* name : {"a", "b", "c", "x", "y", "z", "p", "q"}) {
            frame.addSymbol(name, type_t::makePrimitive(INT));
        }
        frame.addSymbol("f", type_t::makeFunction(type_t::makePrimitive(VOID_TYPE), {}, {}, here));
        frame.addSymbol("ch", type_t::makePrimitive(CHANNEL));
        record = type_t::makeRecord({type_t::makePrimitive(INT), type_t::makePrimitive(BOOL)},
                                    {"a", "b"}, here);
        // A const record with fields a and b, so a dot with index 1 on r prints as r.b.
        frame.addSymbol("r", record.makePrefix(CONST, here));
        // A range over 0..3; forall and exists print this type in their binder.
        frame.addSymbol("i", type_t::makeRange(type_t::makePrimitive(INT), num(0), num(3), here));
    }

    expression_t id(const std::string& name) const {
        symbol_t s;
        // A failed lookup is recorded as a test failure, but an identifier is still built from the
        // unfilled symbol.
        EXPECT_TRUE(frame.resolve(name, s)) << name;
        return expression_t::makeIdentifier(s, here);
    }
    static expression_t num(int32_t v) { return expression_t::makeConstant(v, here); }
    static expression_t bin(int32_t kind, expression_t l, expression_t r) {
        // An empty type_t is passed because printing depends only on kind and operands.
        return expression_t::makeBinary(kind, l, r, here, type_t());
    }
    static expression_t un(int32_t kind, expression_t e) {
        return expression_t::makeUnary(kind, e, here, type_t());
    }
    static expression_t ite(expression_t c, expression_t t, expression_t e) {
        return expression_t::makeTernary(INLINEIF, c, t, e, here, type_t());
    }

    frame_t frame;
    type_t record;
};

TEST_F(Printing, Expressions) {
    const struct {
        expression_t e;
        const char* text;
    } cases[] = {
        {bin(MINUS, id("a"), bin(MINUS, id("b"), id("c"))), "a - (b - c)"},
        {bin(MINUS, bin(MINUS, id("a"), id("b")), id("c")), "a - b - c"},
        {bin(MULT, id("a"), bin(PLUS, id("b"), id("c"))), "a * (b + c)"},
        {bin(PLUS, bin(MULT, id("a"), id("b")), id("c")), "a * b + c"},
        {bin(ASSIGN, id("x"), id("y")), "x = y"},
        {bin(ASSIGN, id("x"), bin(ASSIGN, id("y"), id("z"))), "x = (y = z)"},
        {un(NOT, bin(AND, id("a"), id("b"))), "!(a && b)"},
        {un(NOT, un(NOT, id("a"))), "!!a"},
        {ite(ite(id("a"), id("b"), id("c")), id("x"), id("y")), "(a ? b : c) ? x : y"},
        {ite(bin(OR, id("a"), id("b")), bin(OR, id("x"), id("y")), bin(OR, id("p"), id("q"))),
         "a || b ? x || y : p || q"},
        {expression_t::makeNary(FUNCALL, {id("f")}, here, type_t()), "f()"},
        {expression_t::makeNary(FUNCALL, {id("f"), num(1), num(2)}, here, type_t()), "f(1, 2)"},
        {expression_t::makeNary(LIST, {num(1), num(2), num(3)}, here, type_t()), "{ 1, 2, 3 }"},
        {un(EF, bin(GT, id("x"), num(3))), "E<> x > 3"},
        {un(EG, id("x")), "E[] x"},
        {un(AF, id("x")), "A<> x"},
        {un(AG, un(NOT, expression_t::makeDeadlock(here))), "A[] !deadlock"},
        {bin(LEADSTO, id("p"), id("q")), "p --> q"},
        {bin(A_UNTIL, id("p"), id("q")), "A[p U q] "},
        {bin(A_WEAKUNTIL, id("p"), id("q")), "A[p W q] "},
        {bin(FORALL, id("i"), bin(GT, id("i"), num(0))),
         "forall (i:(range (int) \"0\" \"3\")) i > 0"},
        {bin(EXISTS, id("i"), id("i")), "exists (i:(range (int) \"0\" \"3\")) i"},
        {expression_t::makeDot(id("r"), 1, here, type_t()), "r.b"},
        {expression_t::makeDot(id("a"), 0, here, type_t()), ""},  // base is no record
        {expression_t::makeSync(id("ch"), SYNC_SEND, here), "ch!"},
        {expression_t::makeSync(id("ch"), SYNC_RECEIVE, here), "ch?"},
        {num(-5), "-5"},
        {un(UNARY_MINUS, bin(PLUS, id("a"), num(1))), "-(a + 1)"},
        {un(UNARY_MINUS, id("a")), "-a"},
        {un(RATE, id("x")), "x'"},
        {un(POSTINCREMENT, id("x")), "x++"},
        {un(PREDECREMENT, id("x")), "--x"},
        {un(PREINCREMENT, bin(ARRAY, id("a"), bin(PLUS, id("i"), num(1)))), "++a[i + 1]"},
        {bin(ARRAY, bin(ASSIGN, id("a"), id("b")), bin(ASSIGN, id("i"), num(0))), "(a = b)[i = 0]"},
        {bin(COMMA, bin(ASSIGN, id("x"), num(1)), bin(ASSPLUS, id("y"), num(2))), "x = 1, y += 2"},
        {bin(AND, bin(OR, id("a"), id("b")), bin(BIT_OR, id("x"), id("y"))), "(a || b) && x | y"},
    };
    // With false, ASSIGN prints as =; the true flag below switches it to :=, and operator<< gives
    // the = form.
    for (const auto& c : cases) EXPECT_EQ(c.e.toString(false), c.text);

    expression_t assign = bin(ASSIGN, id("x"), id("y"));
    EXPECT_EQ(assign.toString(true), "x := y");
    std::ostringstream out;
    out << assign;
    EXPECT_EQ(out.str(), "x = y");
}

TEST_F(Printing, OperatorTexts) {
    const struct {
        int32_t kind;
        const char* text;
    } cases[] = {
        {PLUS, " + "},        {MINUS, " - "},       {MULT, " * "},    {DIV, " / "},
        {MOD, " % "},         {BIT_AND, " & "},     {BIT_OR, " | "},  {BIT_XOR, " ^ "},
        {BIT_LSHIFT, " << "}, {BIT_RSHIFT, " >> "}, {AND, " && "},    {OR, " || "},
        {MIN, " <? "},        {MAX, " >? "},        {LT, " < "},      {LE, " <= "},
        {EQ, " == "},         {NEQ, " != "},        {GE, " >= "},     {GT, " > "},
        {ASSPLUS, " += "},    {ASSMINUS, " -= "},   {ASSDIV, " /= "}, {ASSMOD, " %= "},
        {ASSMULT, " *= "},    {ASSAND, " &= "},     {ASSOR, " |= "},  {ASSXOR, " ^= "},
        {ASSLSHIFT, " <<= "}, {ASSRSHIFT, " >>= "},
    };
    for (const auto& c : cases) {
        // Each binary operator prints with one space on either side, so "a" + text + "b" is the
        // whole expected string.
        EXPECT_EQ(bin(c.kind, id("a"), id("b")).toString(), std::string("a") + c.text + "b");
    }
}

TEST_F(Printing, KindsWithoutPrecedenceThrow) {
    // CONTROL and kind 700 have no precedence, so toString throws "Strange expression". This holds
    // even when such a node is only an operand of PLUS, because printing the parent asks for the
    // child's precedence.
    for (expression_t e : {un(CONTROL, id("a")), expression_t(700, here),
                           bin(PLUS, id("a"), un(CONTROL, id("b")))}) {
        try {
            e.toString();
            ADD_FAILURE() << "printed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Strange expression");
        }
    }
    EXPECT_THROW(expression_t(70, here).precedence(), std::runtime_error);
    // LIST reports precedence -1 instead of throwing.
    EXPECT_EQ(expression_t::makeNary(LIST, {num(1)}, here, type_t()).precedence(), -1);
}

// A type prints as a parenthesised prefix form: a prefix such as const wraps the inner type, range
// bounds appear quoted, a record or function lists name:type pairs, and a default type_t prints as
// a bare "unknown".
TEST_F(Printing, Types) {
    type_t i = type_t::makePrimitive(INT);
    const struct {
        type_t t;
        const char* text;
    } cases[] = {
        {i, "(int)"},
        {record, "(struct a:(int) b:(bool))"},
        {i.makePrefix(META, here), "(type(662) (int))"},
        {type_t::makePrimitive(INVARIANT_WR), "(type(610))"},
        {type_t::makeRange(i, num(0), num(10), here), "(range (int) \"0\" \"10\")"},
        {type_t::makeArray(i, type_t::makeRange(i, num(0), num(1), here), here)
             .makePrefix(CONST, here),
         "(const (array (int) (range (int) \"0\" \"1\")))"},
        {type_t::makePrimitive(CHANNEL).makePrefix(BROADCAST, here).makePrefix(URGENT, here),
         "(urgent (broadcast (channel)))"},
        {type_t::makeFunction(type_t::makePrimitive(VOID_TYPE), {i.makePrefix(REF, here)}, {"n"},
                              here),
         "(function (void) n:(ref (int)))"},
        {type_t::makeTypeDef("T", i, here), "(def T:(int))"},
        {type_t::makeLabel(type_t::makePrimitive(SCALAR), "S", here), "(label S:(scalar))"},
        {type_t(), "unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.t.toString(), c.text);

    // Each primitive kind printed alone gives its word inside one pair of parentheses.
    const std::pair<int32_t, const char*> words[] = {
        {RATE, "rate"},
        {UNKNOWN, "unknown"},
        {VOID_TYPE, "void"},
        {CLOCK, "clock"},
        {INT, "int"},
        {BOOL, "bool"},
        {SCALAR, "scalar"},
        {LOCATION, "location"},
        {CHANNEL, "channel"},
        {COST, "cost"},
        {INVARIANT, "invariant"},
        {GUARD, "guard"},
        {DIFF, "diff"},
        {CONSTRAINT, "constraint"},
        {FORMULA, "formula"},
        {COMMITTED, "committed"},
        {PROCESS, "process"},
        {INSTANCE, "instance"},
        {PROCESSSET, "type(660)"},
    };
    for (const auto& [kind, word] : words) {
        EXPECT_EQ(type_t::makePrimitive(kind).toString(), "(" + std::string(word) + ")");
    }
}

}  // namespace
