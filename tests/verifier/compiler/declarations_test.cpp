// Global declarations: the variable table, the information tables, the
// scalarset records, initial values and the errors of declarations.
#include <gtest/gtest.h>

#include <vector>

#include "compiler_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/exceptions.h"

using namespace fixture;

namespace {

TEST_F(CompilerTest, GlobalsFillTheTables) {
    CompiledGlobals model(R"(
const int N = 3;
int twice(int v) { return 2 * v; }
const int M = twice(N);
int[2,5] low;
int[-5,-1] neg;
int[-3,3] mid;
bool b = 5;
meta int m = 4;
clock x, y[2];
urgent chan c[2];
broadcast chan d;
struct { int x; bool y; } s;
int a[3] = {7, 8, 9};
int g;
)" + std::string(idleSystem));
    // Integer lines read cell:var:lower:upper:initial:index:name. Unranged ints take
    // -32767..32767. An unset ranged int starts at 0 when 0 is in range (mid), and at its lower
    // bound otherwise (low 2, neg -5). b = 5 is stored as 1, and cell 2's constant is read back
    // from the compiler rather than written out.
    EXPECT_EQ(model.layout(),
              "0:clock:0:t(0)\n1:const:3\n"
              "2:const:" +
                  std::to_string(model.compiler->getVariable(2)->evaluate(nullptr)) +
                  "\n3:static:-2147483648:2147483647:return\n4:static:-32767:32767:v\n"
                  "5:const:6\n"
                  "6:var:2:5:2:0:low\n7:var:-5:-1:-5:1:neg\n8:var:-3:3:0:2:mid\n"
                  "9:var:0:1:1:3:b\n10:meta:-32767:32767:4:0:m\n"
                  "11:clock:1:x\n12:clock:2:y[0]\n13:clock:3:y[1]\n"
                  "14:const:1\n15:const:2\n16:const:3\n"
                  "17:var:-32767:32767:0:4:s.x\n18:var:0:1:0:5:s.y\n"
                  "19:var:-32767:32767:7:6:a[0]\n20:var:-32767:32767:8:7:a[1]\n"
                  "21:var:-32767:32767:9:8:a[2]\n22:var:-32767:32767:0:9:g\n");
    EXPECT_EQ(names(integerInfoTable()),
              std::vector<std::string>(
                  {"low", "neg", "mid", "b", "s.x", "s.y", "a[0]", "a[1]", "a[2]", "g"}));
    EXPECT_EQ(names(metaInfoTable()), std::vector<std::string>({"m"}));
    // Clock 0 is t(0), so x is clock 1 and y takes 2 and 3.
    EXPECT_EQ(clockNames(), std::vector<std::string>({"t(0)", "x", "y[0]", "y[1]"}));
    // The three channels are c[0], c[1] and d, and both elements of c count as urgent.
    ASSERT_EQ(channelTable().size(), 3u);
    EXPECT_EQ(channelTable()[1].name, "c[1]");
    EXPECT_TRUE(channelTable()[1].urgent);
    EXPECT_TRUE(channelTable()[2].broadcast);
    EXPECT_EQ(urgentChannelCount(), 2);
    Symbol* a = model.global("a");
    // a starts at cell 19 and spans 3 cells, one per element.
    EXPECT_EQ(a->getAbsoluteOffset(), 19);
    EXPECT_EQ(a->size, 3u);
    EXPECT_FALSE(model.compiler->hasScalarsets());
}

TEST_F(CompilerTest, ReferencesBindToCellsOrToConstantsOfTheirOwn) {
    CompiledGlobals model(R"(
int g;
process T(int &r, const int &k) { state s; init s; }
T1 = T(g, 7);
system T1;
)",
                          false);
    // Laid out as the process pass will: the parameters' values first.
    model.compile();
    Symbol* members = model.global("T1");
    Symbol* r = members->firstChild.get();
    Symbol* k = r->nextSibling.get();
    Compiler& compiler = *model.compiler;
    const base::Ref<VariableTable>& table = compiler.getVariableTable();
    // Each parameter takes these three steps in this order, r before k, so the cells come out
    // where the process pass would put them.
    for (Symbol* parameter : {r, k}) {
        compiler.computeLayout(parameter);
        compiler.prepareInitialValues(parameter);
        compiler.declareVariable("T1.", parameter);
    }
    // g is cell 1; the constant 7 gets cell 3, which k's cell 4 refers to.
    EXPECT_EQ(table->at(r->getAbsoluteOffset())->evaluate(nullptr), 1);
    EXPECT_EQ(k->getAbsoluteOffset(), 4);
    EXPECT_EQ(table->at(4)->evaluate(nullptr), 3);
    EXPECT_EQ(table->at(3)->evaluate(nullptr), 7);
}

TEST_F(CompilerTest, DeclarationErrorsAtTheType) {
    struct Case {
        const char* declarations;
        const char* type;  // the text of the type at fault
        const char* message;
    };
    const std::vector<Case> cases = {
        {"const int[0,3] k = 5;", "const int[0,3]", "$Initial_value_out_of_range"},
        {"int[0,3] v = -1;", "int[0,3]", "$Initial_value_out_of_range"},
        {"const int L = 5; int[L,1] v;", "int[L,1]",
         "$Upper_bound_must_be_larger_than_lower_bound"},
        {"int f() { int[3,1] v; return 0; }", "int[3,1]",
         "$Upper_bound_must_be_larger_than_lower_bound"},
        {"void f(clock c) { }", "clock", "$Clock_type_not_allowed,_please_use_a_reference"},
        {"void f(chan c) { }", "chan", "$Channel_type_not_allowed,_please_use_a_reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        const std::string text = std::string(c.declarations) + idleSystem;
        // A load failure surfaces as std::runtime_error from CompiledGlobals, and the outer catch
        // turns it into a failed case instead of letting it escape the loop.
        try {
            CompiledGlobals model(text, false);
            try {
                model.compile();
                ADD_FAILURE() << "no error";
            } catch (const CompileError& error) {
                EXPECT_STREQ(error.what(), c.message);
                const KESTO::position_t at = error.getPosition();
                KESTO::Positions::line_t line = model.document.findPosition(at.start);
                // The substring at the error's position must be exactly the type's text, not the
                // whole declaration.
                EXPECT_EQ(text.substr(at.start - line.position + line.offset, at.end - at.start),
                          c.type);
            }
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(CompilerTest, ElementNamesAreCutTo254Characters) {
    // With "[1]", the second element's name is 263 characters. Its first 254 are all a's, so the
    // subscript is cut off entirely.
    const std::string name(260, 'a');
    CompiledGlobals model("int " + name + "[2];" + idleSystem);
    ASSERT_EQ(integerInfoTable().size(), 2u);
    EXPECT_EQ(integerInfoTable().at(1).name, name.substr(0, 254));
}

TEST_F(CompilerTest, ScalarsetsRecordTheirElements) {
    CompiledGlobals model(R"(
typedef scalar[3] id_t;
int x[id_t];
id_t v;
meta int m[id_t];
clock c[id_t][2];
int plain[2];
)" + std::string(idleSystem));
    ASSERT_TRUE(model.compiler->hasScalarsets());
    const std::list<ScalarsetRecord>& records = model.compiler->getScalarsetInfo().getScalarsets();
    ASSERT_EQ(records.size(), 1u);
    const ScalarsetRecord& id = records.front();
    EXPECT_EQ(id.size, 3);
    EXPECT_EQ(id.data, std::vector<int32_t>({3}));
    // x[e] is integer e and m[e] is meta variable e. c[e][0] and c[e][1] are clocks 1 + 2e and 2 +
    // 2e, because clock 0 is t(0). plain appears in no element.
    for (int32_t e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(id.elements[e].value, e);
        EXPECT_EQ(id.elements[e].variables, std::vector<int32_t>({e}));
        EXPECT_EQ(id.elements[e].metaVariables, std::vector<int32_t>({e}));
        EXPECT_EQ(id.elements[e].clocks, std::vector<int32_t>({1 + 2 * e, 2 + 2 * e}));
    }
}

}  // namespace
