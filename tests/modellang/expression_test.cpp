// Designated symbols, read and write sets, equality, cloning and substitution.
#include <gtest/gtest.h>

#include "modellang/declarations.h"
#include "modellang/expression.h"

using namespace KESTO;

namespace {

// A default position for nodes whose position no check reads.
const position_t here;

// Shorthands for constant nodes and for binary nodes with an unset type.
expression_t num(int32_t v) {
    return expression_t::makeConstant(v, here);
}
expression_t bin(int32_t kind, expression_t l, expression_t r) {
    return expression_t::makeBinary(kind, l, r, here, type_t());
}

// Sets up a global frame with int symbols a, b, c, d and g, plus a function f whose record says it
// changes g and depends on d. sym maps names to symbols, and f's entry comes from the record's
// uid.
class Expressions : public ::testing::Test {
protected:
    Expressions() {
        globals.frame = frame_t::makeFrame();
        for (const char* name : {"a", "b", "c", "d", "g"}) {
            sym[name] = globals.frame.addSymbol(name, type_t::makePrimitive(INT));
        }
        type_t i = type_t::makePrimitive(INT);
        // f takes a reference, a constant reference and a value. The calls test expects only the
        // argument given to the first, non-constant reference to count as written.
        type_t f = type_t::makeFunction(
            type_t::makePrimitive(VOID_TYPE),
            {i.makePrefix(REF, here), i.makePrefix(CONST, here).makePrefix(REF, here), i},
            {"p", "q", "r"}, here);
        function_t* record;
        EXPECT_TRUE(globals.addFunction(f, "f", record));
        record->changes.insert(sym["g"]);
        record->depends.insert(sym["d"]);
        sym["f"] = record->uid;
    }

    expression_t id(const std::string& name) {
        return expression_t::makeIdentifier(sym[name], here);
    }

    declarations_t globals;
    std::map<std::string, symbol_t> sym;
};

// An assignment through c ? a : b designates a, the then-value, yet gatherWrites collects both
// branches.
TEST_F(Expressions, DesignatedSymbolsAndWrites) {
    expression_t choice =
        expression_t::makeTernary(INLINEIF, id("c"), id("a"), id("b"), here, type_t());
    expression_t assign = bin(ASSIGN, choice, num(1));
    EXPECT_EQ(assign.getSymbol(), sym["a"]);  // sub-expression 1: the then-value
    std::set<symbol_t> writes;
    assign.gatherWrites(writes);
    EXPECT_EQ(writes, (std::set<symbol_t>{sym["a"], sym["b"]}));
    EXPECT_TRUE(assign.denotesAnyOf({sym["a"]}));
    EXPECT_FALSE(assign.denotesAnyOf({sym["c"]}));
    EXPECT_TRUE(assign.writesAnyOf());
    EXPECT_TRUE(assign.writesSomething({sym["a"], sym["d"]}));
    EXPECT_FALSE(assign.writesSomething({sym["c"]}));

    // Post-increment designates no symbol, while pre-increment designates its operand. Either one
    // writes the operand.
    expression_t post = expression_t::makeUnary(POSTINCREMENT, id("a"), here, type_t());
    EXPECT_EQ(post.getSymbol(), symbol_t());
    EXPECT_EQ(expression_t::makeUnary(PREINCREMENT, id("a"), here, type_t()).getSymbol(), sym["a"]);
    EXPECT_TRUE(post.writesSomething({sym["a"]}));
    EXPECT_FALSE(post.denotesAnyOf({sym["a"]}));
    EXPECT_FALSE(bin(PLUS, id("a"), num(1)).writesAnyOf());

    // A compound assignment to a[c] designates a, and a comma expression designates its right
    // operand.
    expression_t subscript = bin(ARRAY, id("a"), id("c"));
    EXPECT_EQ(bin(ASSPLUS, subscript, id("d")).getSymbol(), sym["a"]);
    EXPECT_EQ(bin(COMMA, id("a"), id("b")).getSymbol(), sym["b"]);
}

TEST_F(Expressions, CallsUseTheFunctionRecord) {
    expression_t call =
        expression_t::makeNary(FUNCALL, {id("f"), id("a"), id("b"), id("c")}, here, type_t());
    // The call node's four children are the callee and its three arguments.
    EXPECT_EQ(call.getSize(), 4u);
    EXPECT_EQ(call.getSymbol(), sym["f"]);
    std::set<symbol_t> writes;
    call.gatherWrites(writes);
    // The change set, and the argument of the one non-constant reference.
    EXPECT_EQ(writes, (std::set<symbol_t>{sym["g"], sym["a"]}));
    std::set<symbol_t> reads;
    call.gatherReads(reads);
    // Reads take in the callee, every argument and the record's depends set, but not its changes
    // set.
    EXPECT_EQ(reads, (std::set<symbol_t>{sym["f"], sym["a"], sym["b"], sym["c"], sym["d"]}));
    EXPECT_TRUE(call.readsAnyOf({sym["d"]}));
    EXPECT_FALSE(call.readsAnyOf({sym["g"]}));
    // A call designates nothing even though getSymbol returns f.
    EXPECT_FALSE(call.denotesAnyOf({sym["f"], sym["a"]}));

    // Without a record (a parameter of function type, say) only the arguments count.
    symbol_t bare = globals.frame.addSymbol("h", sym["f"].getType());
    // h shares f's type but was added with addSymbol, not addFunction. The test expects nothing to
    // be counted as written, not even a passed to the reference parameter.
    expression_t other = expression_t::makeNary(
        FUNCALL, {expression_t::makeIdentifier(bare, here), id("a")}, here, type_t());
    EXPECT_FALSE(other.writesAnyOf());
}

TEST_F(Expressions, SizesEqualityCloneAndSubstitution) {
    // getSize counts direct children. Identifiers, constants, deadlock, a node made from a bare
    // kind and the empty handle have none, while a sync has its channel.
    const std::pair<expression_t, uint32_t> sizes[] = {
        {bin(PLUS, num(1), num(2)), 2},
        {expression_t::makeUnary(NOT, num(1), here, type_t()), 1},
        {expression_t::makeTernary(INLINEIF, num(1), num(2), num(3), here, type_t()), 3},
        {expression_t::makeNary(LIST, {num(1), num(2), num(3), num(4)}, here, type_t()), 4},
        {expression_t::makeSync(id("a"), SYNC_SEND, here), 1},
        {expression_t::makeDeadlock(here), 0},
        {id("a"), 0},
        {expression_t(600, here), 0},
        {expression_t(), 0},
    };
    // Streams the kind on failure to show which entry differed.
    for (const auto& [e, size] : sizes) EXPECT_EQ(e.getSize(), size) << e.getKind();

    expression_t sum = bin(PLUS, num(1), id("a"));
    expression_t other = expression_t::makeBinary(PLUS, num(1), id("a"), position_t(4, 9),
                                                  type_t::makePrimitive(BOOL));
    EXPECT_TRUE(sum.equal(other));  // positions and types are not compared
    symbol_t twin = globals.frame.addSymbol("a", type_t::makePrimitive(INT));
    // A second symbol named a in the same frame is still a different symbol, so the trees differ.
    EXPECT_FALSE(sum.equal(bin(PLUS, num(1), expression_t::makeIdentifier(twin, here))));
    EXPECT_FALSE(sum.equal(bin(PLUS, num(2), id("a"))));
    EXPECT_FALSE(sum.equal(bin(MINUS, num(1), id("a"))));
    EXPECT_FALSE(sum.equal(expression_t()));

    // clone makes a new top node that compares unequal as a handle. Its children compare equal,
    // and it keeps the type and the position (start 4).
    expression_t copy = other.clone();
    EXPECT_NE(copy, other);
    EXPECT_EQ(copy[0], other[0]);
    EXPECT_EQ(copy.getType(), other.getType());
    EXPECT_EQ(copy.getPosition().start, 4u);

    expression_t e = bin(MULT, num(7), id("d"));
    // Substituting e for a in a + 1 puts e itself in the identifier's place, so the text reads 7 *
    // d + 1.
    expression_t sub = bin(PLUS, id("a"), num(1)).substitute(sym["a"], e);
    EXPECT_EQ(sub[0], e);  // the expression itself
    expression_t unchanged = bin(PLUS, id("b"), num(1));
    expression_t renewed = unchanged.substitute(sym["a"], e);
    EXPECT_NE(renewed, unchanged);        // inner nodes are new ...
    EXPECT_EQ(renewed[0], unchanged[0]);  // ... leaves shared
    EXPECT_EQ(renewed[1], unchanged[1]);
    EXPECT_EQ(sub.toString(), "7 * d + 1");
}

// The depth is counted when a node is made, also by clone and substitution.
TEST_F(Expressions, DepthIsCountedWhenMade) {
    // Leaves have depth 1, and each node adds one over its deepest child. sum = 1 + (2 * a) has
    // depth 3, and the list holding sum reaches 4. Substituting sum for a in a + 1 gives 4, while
    // a constant for a keeps 3.
    expression_t product = bin(MULT, num(2), id("a"));
    expression_t sum = bin(PLUS, num(1), product);
    const std::pair<expression_t, uint32_t> depths[] = {
        {expression_t(), 0},
        {num(1), 1},
        {product, 2},
        {sum, 3},
        {expression_t::makeNary(LIST, {num(1), sum, id("b")}, here, type_t()), 4},
        {expression_t::makeSync(id("a"), SYNC_SEND, here), 2},
        {sum.clone(), 3},
        {bin(PLUS, id("a"), num(1)).substitute(sym["a"], sum), 4},
        {sum.substitute(sym["a"], num(7)), 3},
    };
    for (const auto& [e, depth] : depths) EXPECT_EQ(e.getDepth(), depth) << e.toString();
}

// Copies of a handle share one node, so setType through same is seen through e. The factories give
// constants int type, deadlock a constraint type, and an identifier of the default symbol an
// unknown type.
TEST_F(Expressions, SetTypeIsSharedAndFactoriesSetTypes) {
    expression_t e = id("a");
    expression_t same = e;
    same.setType(type_t::makePrimitive(BOOL));
    EXPECT_EQ(e.getType().getKind(), BOOL);
    EXPECT_EQ(num(3).getType().getKind(), INT);
    EXPECT_EQ(num(3).getValue(), 3);
    EXPECT_EQ(expression_t::makeDeadlock(here).getType().getKind(), CONSTRAINT);
    EXPECT_TRUE(expression_t::makeIdentifier(symbol_t(), here).getType().unknown());
    EXPECT_EQ(expression_t::makeDot(id("a"), 2, here, type_t()).getIndex(), 2);
    EXPECT_EQ(expression_t::makeSync(id("a"), SYNC_SEND, here).getSync(), SYNC_SEND);
}

}  // namespace
