// Type queries looking through prefixes, ranges, labels and references.
#include <gtest/gtest.h>

#include "modellang/expression.h"
#include "modellang/type_exception.h"

using namespace KESTO;

namespace {

// A default-constructed position, shared by the type constructors below.
const position_t here;

type_t prim(int32_t kind) {
    return type_t::makePrimitive(kind, here);
}
// Builds a range type over base with constant bounds lo and hi.
type_t range(type_t base, int32_t lo, int32_t hi) {
    return type_t::makeRange(base, expression_t::makeConstant(lo, here),
                             expression_t::makeConstant(hi, here), here);
}

TEST(Types, LookThrough) {
    type_t i = prim(INT);
    type_t constInt = i.makePrefix(CONST, here);
    type_t bounded = range(i, 0, 10);
    type_t record = type_t::makeRecord({i, prim(BOOL)}, {"a", "b"}, here);

    // Each wrapper kind, and const over a range, is looked through: is, isIntegral and strip all
    // reach the plain int.
    for (type_t t : {constInt, bounded, i.makePrefix(REF, here), type_t::makeLabel(i, "T", here),
                     bounded.makePrefix(CONST, here)}) {
        EXPECT_TRUE(t.is(INT)) << t.toString();
        EXPECT_TRUE(t.isIntegral());
        EXPECT_EQ(t.strip(), i);
    }
    EXPECT_TRUE(constInt.is(CONST));
    EXPECT_FALSE(i.is(CONST));
    EXPECT_FALSE(type_t::makeTypeDef("T", i, here).is(INT));  // a typedef is not looked through

    EXPECT_EQ(record.makePrefix(REF, here).fieldCount(), 2u);
    EXPECT_EQ(bounded.fieldCount(), 3u);  // ranges are not looked through here
    EXPECT_EQ(type_t::makeLabel(record, "R", here).fieldName(1), "b");
    EXPECT_EQ(record.makePrefix(CONST, here).findIndexOf("b"), 1);
    EXPECT_EQ(record.findIndexOf("c"), -1);

    type_t index = range(i, 0, 3);
    type_t array = type_t::makeArray(constInt, index, here);
    type_t nested = type_t::makeArray(array, index, here);
    // stripArray removes both array levels and then the const on the element as well.
    EXPECT_EQ(nested.stripArray(), i);
    EXPECT_EQ(array.arrayLength(), index);
    EXPECT_EQ(array.makePrefix(META, here).arrayLength(), index);

    EXPECT_EQ(array.child(0), constInt);  // the element node itself
    // Reading the element through a const prefix wraps it in a new const node instead of returning
    // the stored node.
    type_t wrapped = array.makePrefix(CONST, here).child(0);
    EXPECT_EQ(wrapped.getKind(), CONST);  // a new const node over the element
    EXPECT_EQ(wrapped[0], constInt);
    // The new node carries a position of its own, not the prefix's.
    EXPECT_EQ(wrapped.getPosition().end, 0xFFFFFFFFu);
    EXPECT_EQ(type_t::makeLabel(array, "A", here).child(), constInt);
}

// Each kind passes its own predicate and every broader one: invariant, then guard, constraint and
// formula; clock passes none, and the const prefix changes nothing.
TEST(Types, Predicates) {
    const struct {
        int32_t kind;
        bool invariant, guard, constraint, formula;
    } cases[] = {
        {INT, true, true, true, true},          {BOOL, true, true, true, true},
        {INVARIANT, true, true, true, true},    {GUARD, false, true, true, true},
        {CONSTRAINT, false, false, true, true}, {FORMULA, false, false, false, true},
        {CLOCK, false, false, false, false},
    };
    for (const auto& c : cases) {
        type_t t = prim(c.kind).makePrefix(CONST, here);
        EXPECT_EQ(t.isInvariant(), c.invariant) << c.kind;
        EXPECT_EQ(t.isGuard(), c.guard) << c.kind;
        EXPECT_EQ(t.isConstraint(), c.constraint) << c.kind;
        EXPECT_EQ(t.isFormula(), c.formula) << c.kind;
    }
    // isPrefix depends only on the kind number, so a primitive built from a prefix kind counts as
    // a prefix.
    for (int32_t k :
         std::initializer_list<int32_t>{CONST, URGENT, COMMITTED, BROADCAST, META, 653}) {
        EXPECT_TRUE(prim(k).isPrefix()) << k;
    }
    for (int32_t k : {RATE, ARRAY, UNKNOWN, FORMULA, RANGE, LABEL, RECORD, REF, TYPEDEF, PROCESS,
                      PROCESSSET, INSTANCE, FUNCTION}) {
        EXPECT_FALSE(prim(k).isPrefix()) << k;
    }
}

TEST(Types, RangesSubstitutionAndRenaming) {
    type_t i = prim(INT);
    // getRange looks through const and gives the lower and upper bound expressions.
    auto [lo, hi] = range(i, 2, 9).makePrefix(CONST, here).getRange();
    EXPECT_EQ(lo.getValue(), 2);
    EXPECT_EQ(hi.getValue(), 9);
    // A const int without a range has no bounds to give.
    EXPECT_THROW(i.makePrefix(CONST, here).getRange(), TypeException);
    EXPECT_THROW(type_t().getRange(), TypeException);

    frame_t frame = frame_t::makeFrame();
    symbol_t n = frame.addSymbol("N", i);
    type_t bounded = type_t::makeRange(i, expression_t::makeConstant(0, here),
                                       expression_t::makeIdentifier(n, here), here);
    type_t labelled = type_t::makeLabel(bounded, "T", here);
    type_t sub = labelled.substitute(n, expression_t::makeConstant(5, here));
    EXPECT_EQ(sub.toString(), "(label T:(range (int) \"0\" \"5\"))");
    EXPECT_EQ(labelled.toString(), "(label T:(range (int) \"0\" \"N\"))");
    // Even parts without N are new nodes, so a changed copy shares nothing with the original.
    EXPECT_NE(sub[0][0], bounded[0]);  // the whole tree is copied

    type_t record = type_t::makeRecord({labelled}, {"T"}, here);
    // rename changes the label name inside the field's type but keeps the record's field name T.
    EXPECT_EQ(record.rename("T", "U").toString(), "(struct T:(label U:(range (int) \"0\" \"N\")))");

    frame_t params = frame_t::makeFrame();
    params.addSymbol("x", i);
    params.addSymbol("y", prim(CLOCK));
    type_t instance = type_t::makeInstance(params, here);
    EXPECT_EQ(instance.toString(), "(instance x:(int) y:(clock))");
    // A process set keeps the instance's labels and child types, changing only the kind.
    type_t set = instance.makeProcessSet(here);
    EXPECT_EQ(set.getKind(), PROCESSSET);
    EXPECT_EQ(set.getLabel(1), "y");
    EXPECT_EQ(set[1], instance[1]);
}

}  // namespace
