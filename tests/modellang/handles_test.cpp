// Counting of the value handles, ranges, and symbols in frames.
#include <gtest/gtest.h>

#include <climits>

#include "modellang/expression.h"
#include "modellang/range.h"

using namespace KESTO;

namespace {

// Resolves the name through the frame. A missing name fails the expectation but still yields an
// identifier for the default symbol.
expression_t identifier(const frame_t& frame, const std::string& name) {
    symbol_t s;
    EXPECT_TRUE(frame.resolve(name, s));
    return expression_t::makeIdentifier(s, position_t());
}

}  // namespace

// Run under AddressSanitizer: a count fault shows as a use after free or a leak.
TEST(Handles, AssignmentsAndReleaseInAnyOrder) {
    frame_t frame = frame_t::makeFrame();
    frame.addSymbol("x", type_t::makePrimitive(INT));
    expression_t sum = expression_t::makeBinary(PLUS, identifier(frame, "x"),
                                                expression_t::makeConstant(1, position_t()),
                                                position_t(), type_t());
    // A self-assignment with a single owner: releasing before acquiring would free the tree, which
    // the sanitizer reports.
    sum = sum;  // the only count
    EXPECT_EQ(sum.toString(), "x + 1");

    expression_t outer = expression_t::makeUnary(NOT, sum, position_t(), type_t());
    // After sum is cleared, outer is the sole owner of the plus node.
    sum = expression_t();
    outer = outer[0];  // kept alive only by the node being replaced
    EXPECT_EQ(outer.toString(), "x + 1");
    // outer[1] is the constant child, again held only through the node being replaced.
    outer = outer[1];
    EXPECT_EQ(outer.toString(), "1");

    // The same pattern for types: the int child is taken from the CONST prefix that the assignment
    // drops.
    type_t t = type_t::makePrimitive(INT).makePrefix(CONST, position_t());
    t = t[0];
    EXPECT_EQ(t.toString(), "(int)");

    // A symbol outlives the frame that made it; copies compare equal.
    symbol_t kept = frame.getSymbol(0);
    // Dropping the frame handle leaves kept with its name and type.
    frame = frame_t();
    EXPECT_EQ(kept.getName(), "x");
    EXPECT_EQ(kept.getType().toString(), "(int)");
    symbol_t copy = kept;
    EXPECT_EQ(copy, kept);
    // Neither orders before the other, so the copies are equivalent under <.
    EXPECT_FALSE(copy < kept || kept < copy);
}

// Default handles act as empty values. The type is unknown, and the expression has no children and
// no text, gathers no reads or writes, and substitutes to empty.
TEST(Handles, NullHandles) {
    type_t none;
    EXPECT_EQ(none.getKind(), UNKNOWN);
    EXPECT_TRUE(none.unknown());
    EXPECT_TRUE(none.is(UNKNOWN));
    EXPECT_FALSE(none.is(INT) || none.isPrefix() || none.isIntegral() || none.isFormula());
    EXPECT_EQ(none.strip(), none);
    EXPECT_EQ(none.stripArray(), none);
    EXPECT_EQ(none.toString(), "unknown");

    expression_t empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(empty.toString(), "");
    EXPECT_TRUE(empty.equal(expression_t()));
    EXPECT_FALSE(empty.equal(expression_t::makeConstant(0, position_t())));
    EXPECT_TRUE(empty.substitute(symbol_t(), expression_t::makeConstant(0, position_t())).empty());
    std::set<symbol_t> symbols;
    empty.gatherReads(symbols);
    empty.gatherWrites(symbols);
    EXPECT_TRUE(symbols.empty());
    EXPECT_FALSE(empty < expression_t::makeConstant(0, position_t()));
}

// A default range_t is empty and contains nothing, and joining with it yields the other range.
// Intersecting disjoint ranges keeps the crossed bounds (6, 4): an empty range that still compares
// by its bounds.
TEST(Range, Operations) {
    const range_t none;
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.size(), 0);
    EXPECT_FALSE(none.contains(0) || none.contains(INT_MIN) || none.contains(INT_MAX));
    EXPECT_EQ(none.join(range_t(3, 5)), range_t(3, 5));
    EXPECT_EQ(range_t(1, 4).intersect(range_t(6, 9)), range_t(6, 4));
    EXPECT_TRUE(range_t(6, 4).isEmpty());
    EXPECT_NE(range_t(6, 4), range_t(2, 1));  // empty ranges compare by bounds
    EXPECT_EQ(range_t(7), range_t(7, 7));
    EXPECT_EQ(range_t(7).size(), 1);
    EXPECT_EQ(range_t(-2, 3).join(range_t(5, 9)), range_t(-2, 9));
    // a <= b holds when b lies inside a, so [1,2] inside [1,9] passes and [1,9] inside [2,3] does
    // not.
    EXPECT_TRUE(range_t(1, 9) <= range_t(1, 2));
    EXPECT_FALSE(range_t(2, 3) <= range_t(1, 9));
    // The full range is not a single value.
    EXPECT_EQ(range_t(INT_MIN, INT_MAX).size(), int64_t(1) << 32);
    EXPECT_EQ(range_t(INT_MIN, -1).size(), int64_t(1) << 31);
}

// Adding a name again keeps both symbols, and indexOf gives the later one, index 2 for a. The
// empty name is never found.
TEST(Frame, NamesAreTakenOverAndResolvedThroughParents) {
    frame_t global = frame_t::makeFrame();
    symbol_t a1 = global.addSymbol("a", type_t::makePrimitive(INT));
    symbol_t b = global.addSymbol("b", type_t::makePrimitive(BOOL));
    symbol_t a2 = global.addSymbol("a", type_t::makePrimitive(CLOCK));
    global.addSymbol("", type_t());
    EXPECT_EQ(global.getSize(), 4u);
    EXPECT_EQ(global.indexOf("a"), 2);
    EXPECT_EQ(global.indexOf("b"), 1);
    EXPECT_EQ(global.indexOf(""), -1);
    EXPECT_EQ(global.getSymbol(0), a1);
    EXPECT_NE(a1, a2);  // same name, different symbols

    frame_t local = frame_t::makeFrame(global);
    symbol_t b2 = local.addSymbol("b", type_t::makePrimitive(INT));
    // add places an existing symbol into local, so a resolves there to a1 before the search
    // reaches global's later a.
    local.add(a1);
    symbol_t out;
    EXPECT_TRUE(local.resolve("b", out));
    EXPECT_EQ(out, b2);
    EXPECT_TRUE(global.resolve("b", out));
    EXPECT_EQ(out, b);
    EXPECT_TRUE(local.resolve("a", out));
    EXPECT_EQ(out, a1);
    EXPECT_EQ(out.getFrame(), global);  // added, not made, here
    EXPECT_FALSE(local.resolve("c", out));
    EXPECT_EQ(out, a1);  // untouched

    EXPECT_TRUE(local.hasParent());
    EXPECT_EQ(local.getParent(), global);
    EXPECT_FALSE(global.hasParent());
    // A frame without a parent throws instead of returning a default frame.
    EXPECT_THROW(global.getParent(), NoParentException);

    frame_t both = frame_t::makeFrame();
    // Adding a frame appends each of its symbols, here local's b2 and a1.
    both.add(local);
    both.add(both);  // ends: the count is taken first
    // both's own two symbols are appended again, so it holds four, and the last a sits at index 3.
    EXPECT_EQ(both.getSize(), 4u);
    EXPECT_EQ(both.getSymbol(3), a1);
    EXPECT_EQ(both.indexOf("a"), 3);
}
