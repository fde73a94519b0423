// The symbol tree: which nodes declarations get, how they are laid out and
// printed, and how names resolve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/process_time.h"
#include "compiler_fixture.h"

using namespace fixture;

namespace {

TEST_F(CompilerTest, TreeOfRecordsArraysReferencesAndProcessSets) {
    CompiledGlobals model(R"(
typedef struct { int a; int b; int c[2]; } R;
R r;
int f(int &p) { return p; }
process S(const int[0,1] i, const int[1,3] j) { int z; state s; init s; }
system S;
)");
    EXPECT_EQ(model.tree(),
              R"(name: 't(0)', array: 0 to 0, size: 1, offset: 0, ref: 0, type: (clock)
name: 'r', array: 0 to 0, size: 4, offset: 1, ref: 0, type: (label R:(struct a:(range (int) "-32767" "32767") b:(range (int) "-32767" "32767") c:(array (range (int) "-32767" "32767") (range (int) "0" "2 - 1"))))
    name: 'a', array: 0 to 0, size: 1, offset: 0, ref: 0, type: (range (int) "-32767" "32767")
    name: 'b', array: 0 to 0, size: 1, offset: 1, ref: 0, type: (range (int) "-32767" "32767")
    name: 'c', array: 0 to 1, size: 2, offset: 2, ref: 0, type: (array (range (int) "-32767" "32767") (range (int) "0" "2 - 1"))
        name: '', array: 0 to 0, size: 1, offset: 1, ref: 0, type: (range (int) "-32767" "32767")
name: 'f', array: 0 to 0, size: 3, offset: 5, ref: 0, type: (function (range (int) "-32767" "32767") p:(ref (range (int) "-32767" "32767")))
    name: 'return value', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (range (int) "-32767" "32767")
    name: 'p', array: 0 to 0, size: 1, offset: 2, ref: 1, type: (ref (range (int) "-32767" "32767"))
        name: 'p', array: 0 to 0, size: 1, offset: 0, ref: 0, type: (range (int) "-32767" "32767")
name: 'S', array: 0 to 1, size: 0, offset: 8, ref: 0, type: (type(660) i:(const (range (int) "0" "1")) j:(const (range (int) "1" "3")))
    name: 'S', array: 1 to 3, size: 0, offset: 0, ref: 0, type: (type(660) i:(const (range (int) "0" "1")) j:(const (range (int) "1" "3")))
        name: 'S', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (type(660) i:(const (range (int) "0" "1")) j:(const (range (int) "1" "3")))
            name: 'i', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (const (range (int) "0" "1"))
            name: 'j', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (const (range (int) "1" "3"))
            name: 'z', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (range (int) "-32767" "32767")
            name: 's', array: 0 to 0, size: 0, offset: 0, ref: 0, type: (location)
)");
    Symbol* r = model.global("r");
    EXPECT_EQ(r->findByIndex(2)->name, "c");
    EXPECT_EQ(r->firstChild->getAbsoluteOffset(), 1);
}

TEST_F(CompilerTest, LookupsSearchScopesOutwardsButNeverIntoObjects) {
    CompiledGlobals model(R"(
struct { int a; int b; } s;
typedef int[0,3] small;
int g;
int f(int v) { return v; }
)" + std::string(idleSystem));
    Symbol* f = model.global("f");
    Symbol* s = model.global("s");
    Symbol* g = model.global("g");
    EXPECT_EQ(f->find(g->getSymbol()), g);
    EXPECT_EQ(f->find(f->firstChild->nextSibling->getSymbol()), f->firstChild->nextSibling.get());
    // The field's symbol is the record type's, not a global: no node.
    KESTO::expression_t field = model.parse("s.a");
    EXPECT_EQ(f->find(field[0].getSymbol()), s);
    EXPECT_EQ(model.compiler->getRoot()->find(KESTO::symbol_t()), nullptr);
    // The type definition takes frame position 2 without a node.
    EXPECT_EQ(s->getIndex(), 1);
    EXPECT_EQ(g->getIndex(), 3);
    EXPECT_EQ(model.compiler->getRoot()->findByIndex(2), nullptr);
}

// A member access names the member's position in the template's frame; the
// parameters an instance adds in front must not take that position.
TEST_F(CompilerTest, ProcessMembersResolveToTheirOwnNodes) {
    CompiledGlobals model(R"(
process T(const int[0,2] pid) { int x = 5; state s; init s; }
P(const int[0,2] id) = T(id);
Q(const int a) = T(a);
R = Q(1);
system P, R;
)");
    for (const char* access : {"P(1).x", "R.x", "P(2).pid", "R.pid"}) {
        SCOPED_TRACE(access);
        KESTO::expression_t e = model.parse(access);
        ASSERT_EQ(e.getKind(), KESTO::DOT);
        Symbol* members = model.global(access[0] == 'P' ? "P" : "R");
        while (members->firstChild && members->firstChild->name == members->name) {
            members = members->firstChild.get();
        }
        Symbol* member = members->findByIndex(e.getIndex());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->name, std::string(access).substr(std::string(access).find('.') + 1));
    }
}

// A template's scope holds a name per location, tens of thousands in a
// generated model, and code generation looks names up in it for every
// identifier. Each of 50,000 locations looked up by symbol and by index:
// scanning the scope would take 2.5 billion steps (seconds even in an
// optimised build), the indexed lookups take milliseconds; the bound on the
// processor time lies far from both.
TEST(SymbolTree, LookupsInALargeScopeScanNothing) {
    constexpr int32_t count = 50000;
    constexpr double boundSeconds = 2.0;
    KESTO::frame_t frame = KESTO::frame_t::makeFrame();
    const KESTO::type_t location = KESTO::type_t::makePrimitive(KESTO::LOCATION);
    for (int32_t i = 0; i < count; ++i) frame.addSymbol("L" + std::to_string(i), location);
    base::Ref<Symbol> scope(new Symbol);
    scope->addFrame(frame);
    std::vector<Symbol*> nodes;
    for (Symbol* node = scope->firstChild.get(); node; node = node->nextSibling.get()) {
        nodes.push_back(node);
    }
    ASSERT_EQ(nodes.size(), static_cast<size_t>(count));

    const double start = base::processSeconds();
    for (int32_t i = count - 1; i >= 0; --i) {
        ASSERT_EQ(scope->find(frame.getSymbol(i)), nodes[i]);
        ASSERT_EQ(scope->findByIndex(i), nodes[i]);
        if (i % 1000 == 0) {
            ASSERT_LT(base::processSeconds() - start, boundSeconds)
                << "looked up " << count - i << " of " << count << " names";
        }
    }
}

}  // namespace
