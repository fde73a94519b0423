// What the checker leaves in the document besides messages: the collected
// symbol sets, the functions' changes and depends sets, rebuilt initialisers
// and split invariants.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document_items.h"
#include "modellang/typecheck/compile_time_computable_values.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "modellang/typecheck/persistent_variables.h"
#include "modellang/typecheck/type_checker.h"

using namespace KESTO;

namespace {

// Compares by name, so two symbols of the same name count once.
std::set<std::string> names(const std::set<symbol_t>& symbols) {
    std::set<std::string> out;
    for (const symbol_t& s : symbols) out.insert(s.getName());
    return out;
}

// Returns the first record with that name and throws otherwise, so a missing name fails the test
// at once.
template <class Record>
Record& named(std::list<Record>& records, const std::string& name) {
    for (Record& r : records) {
        if (r.uid.getName() == name) return r;
    }
    throw std::logic_error("no record named " + name);
}

// Persistent symbols are the non-constant globals, reference and value parameters and template
// locals, but not function parameters, function locals or select variables; compile-time symbols
// are the constants K and c.
TEST(DocumentEffects, CollectedSymbols) {
    TimedAutomataSystem document;
    ASSERT_TRUE(loadTextModel(R"(
        const int K = 1;
        int g;
        clock x;
        int f(int p) { int loc = p; return loc; }
        process T(int &r, const int c, int v) {
            int own;
            state s; init s;
            trans s -> s { select j : int[0,1]; };
        }
        T1 = T(g, 2, 3);
        system T1;
    )",
                              &document, true));
    PersistentVariables persistent;
    CompileTimeComputableValues compileTime;
    document.accept(persistent);
    document.accept(compileTime);
    EXPECT_EQ(names(persistent.symbols),
              std::set<std::string>({"t(0)", "g", "x", "r", "v", "own"}));
    EXPECT_EQ(names(compileTime.symbols), std::set<std::string>({"K", "c"}));
}

// Locals and parameters never enter the sets: setg's l is left out, and viaRef writes only through
// its reference r.
TEST(DocumentEffects, FunctionSetsLeaveOutLocalsAndParameters) {
    TimedAutomataSystem document;
    ASSERT_TRUE(loadTextModel(R"(
        int g, h;
        void setg() { int l; g = l; l = h + 1; }
        int viaRef(int &r) { r = g; return r; }
        bool callsBoth() { int m = 0; setg(); return viaRef(m) > 0; }
        bool localOnly() { int l = 0; l++; return l > 0; }
        process P() { state s; init s; trans s -> s { guard localOnly(); }; }
        system P;
    )",
                              &document, true));
    std::list<function_t>& functions = document.getGlobals().functions;
    function_t& setg = named(functions, "setg");
    EXPECT_EQ(names(setg.changes), std::set<std::string>({"g"}));
    EXPECT_EQ(names(setg.depends), std::set<std::string>({"g", "h"}));  // every name read
    function_t& viaRef = named(functions, "viaRef");
    EXPECT_TRUE(viaRef.changes.empty());
    EXPECT_EQ(names(viaRef.depends), std::set<std::string>({"g"}));
    // A call counts what it passes for a reference parameter as written.
    function_t& callsBoth = named(functions, "callsBoth");
    EXPECT_EQ(names(callsBoth.changes), std::set<std::string>({"g"}));
    // Called functions are listed among the dependencies by name, and what setg changes and reads
    // is counted in the caller.
    EXPECT_EQ(names(callsBoth.depends), std::set<std::string>({"g", "h", "setg", "viaRef"}));
    EXPECT_TRUE(named(functions, "localOnly").changes.empty());
}

// List initialisers are given the variable's own type; a named struct list is reordered by fields,
// so b: 1, a: 2 becomes { 2, 1 }, while a scalar initialiser stays a constant.
TEST(DocumentEffects, ListInitialisersAreRebuiltWithTheDeclaredType) {
    TimedAutomataSystem document;
    ASSERT_TRUE(loadTextModel(R"(
        int arr[3] = {1, 2, 3};
        struct { int a; int b; } s = {b: 1, a: 2};
        int plain = 4;
        process P() { state s; init s; }
        system P;
    )",
                              &document, true));
    std::list<variable_t>& variables = document.getGlobals().variables;
    variable_t& arr = named(variables, "arr");
    EXPECT_EQ(arr.expr.getKind(), LIST);
    EXPECT_TRUE(arr.expr.getType() == arr.uid.getType());
    EXPECT_EQ(arr.expr.toString(), "{ 1, 2, 3 }");
    variable_t& s = named(variables, "s");
    EXPECT_TRUE(s.expr.getType() == s.uid.getType());
    EXPECT_EQ(s.expr.toString(), "{ 2, 1 }");  // in field order
    EXPECT_EQ(named(variables, "plain").expr.getKind(), CONSTANT);
}

// No front end makes cost variables: the rates are built by hand.
TEST(DocumentEffects, InvariantsAreSplitIntoClockPartAndCostRate) {
    TimedAutomataSystem document;
    // Without a positions entry, addError would throw when the checker reports the misplaced rate.
    document.addPosition(0, 0, 1, "");
    const position_t at(1, 2);
    declarations_t& globals = document.getGlobals();
    symbol_t x = document.addVariable(&globals, type_t::makePrimitive(CLOCK), "x", {}).uid;
    symbol_t c = document.addVariable(&globals, type_t::makePrimitive(COST), "c", {}).uid;
    auto id = [&](symbol_t s) { return expression_t::makeIdentifier(s, at); };
    auto num = [&](int32_t v) { return expression_t::makeConstant(v, at); };
    auto rate = [&]() { return expression_t::makeUnary(RATE, id(c), at, type_t()); };
    auto binary = [&](int32_t kind, expression_t a, expression_t b) {
        return expression_t::makeBinary(kind, a, b, at, type_t());
    };

    expression_t bound = binary(LE, id(x), num(5));
    template_t& templ = document.addTemplate("T", frame_t::makeFrame());
    // Each location's invariant is split: clock bounds stay as the invariant and a rate equation,
    // with the rate on either side, becomes costRate.
    location_t& both = templ.addLocation("both", binary(AND, bound, binary(EQ, rate(), num(2))));
    location_t& rateOnly = templ.addLocation("rateOnly", binary(EQ, num(3), rate()));
    location_t& clockOnly = templ.addLocation("clockOnly", binary(AND, bound, bound));
    location_t& misplaced = templ.addLocation("misplaced", binary(NEQ, rate(), num(1)));

    TypeChecker checker(&document);
    document.accept(checker);
    EXPECT_EQ(documentItems(document),
              std::vector<std::string>({"error 1:2-1:3 Type error"}));  // rates only equal
    EXPECT_TRUE(both.invariant == bound);
    EXPECT_EQ(both.costRate.getValue(), 2);
    EXPECT_TRUE(rateOnly.invariant.empty());
    EXPECT_EQ(rateOnly.costRate.getValue(), 3);
    EXPECT_TRUE(clockOnly.invariant.getType().is(INVARIANT));
    EXPECT_TRUE(clockOnly.costRate.empty());
    // The rejected inequality is not moved to costRate, so the invariant stays non-empty.
    EXPECT_FALSE(misplaced.invariant.empty());
}

}  // namespace
