// What the compiler records for each element of each scalarset: process-set
// members with their locals, cells of arrays indexed by the scalarset (two
// dimensions: column first, then row), arrays nested under an element, and
// the variables that hold elements; and the printed records.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "exploration_fixture.h"
#include "verifier/search/scalarset_info.h"

namespace {

using ScalarsetInfoTest = fixture::ExplorationTest;
using Cells = std::vector<int32_t>;

// The id_t elements each own one P instance. other_t is used only by the variable o and the meta
// mo, so its elements collect nothing.
TEST_F(ScalarsetInfoTest, ElementsGetTheirProcessesCellsAndClocks) {
    fixture::CompiledModel compiled(R"(
typedef scalar[2] id_t;
typedef scalar[3] other_t;
int a[id_t][id_t];
int b[id_t][2];
other_t o;
meta other_t mo;
process P(const id_t i) { clock x; int v; state s; init s; }
system P;
)");
    const std::list<ScalarsetRecord>& records =
        compiled.model.compiler->getScalarsetInfo().getScalarsets();
    // id_t's record comes first and other_t's last.
    ASSERT_EQ(records.size(), 2u);
    const ScalarsetRecord& ids = records.front();
    const ScalarsetRecord& others = records.back();
    EXPECT_EQ(ids.size, 2);
    EXPECT_EQ(others.size, 3);
    // a: cells 0-3, b: 4-7, o: 8, P(0).v: 9, P(1).v: 10.
    EXPECT_EQ(ids.elements[0].variables, (Cells{0, 2, 0, 1, 4, 5, 9}));
    EXPECT_EQ(ids.elements[1].variables, (Cells{1, 3, 2, 3, 6, 7, 10}));
    EXPECT_EQ(ids.elements[0].locations, Cells{0});
    EXPECT_EQ(ids.elements[1].locations, Cells{1});
    // Each instance's clock x: P(0)'s is clock 1 and P(1)'s is clock 2.
    EXPECT_EQ(ids.elements[0].clocks, Cells{1});
    EXPECT_EQ(ids.elements[1].clocks, Cells{2});
    // No variable has type id_t, while o (cell 8) and the meta mo (meta 0) hold other_t.
    EXPECT_TRUE(ids.data.empty());
    EXPECT_EQ(others.data, Cells{8});
    EXPECT_EQ(others.metadata, Cells{0});
    for (const ElementRecord& element : others.elements) {
        EXPECT_TRUE(element.variables.empty() && element.locations.empty()) << element.value;
    }
}

TEST_F(ScalarsetInfoTest, TheRecordsPrintElementByElement) {
    fixture::CompiledModel compiled(R"(
typedef scalar[2] id_t;
id_t last;
process P(const id_t i) { clock x; meta int m; state s; init s; }
system P;
)");
    std::ostringstream out;
    out << compiled.model.compiler->getScalarsetInfo();
    // The type is printed on its own so that its text can be spliced into the expected output.
    std::ostringstream type;
    type << compiled.model.compiler->getScalarsetInfo().getScalarsets().front().type;
    // last is data cell 0. Each instance's meta m lands in its element's meta vars, and variables
    // stay empty because P has no other integer local.
    EXPECT_EQ(out.str(),
              "*** Compiled Scalarset Info ***\n"
              "Number of scalarsets = 1\n"
              "0:\tsize =     2\n"
              "  \ttype =     " +
                  type.str() +
                  "\n"
                  "  \tdata =     {0}\n"
                  "  \tmetadata = {}\n"
                  "  \telement data:\n"
                  "  \t\t0:  \tlocations: {0}\n"
                  "  \t\t\tvariables: {}\n"
                  "  \t\t\tmeta vars: {0}\n"
                  "  \t\t\tclocks:    {1}\n"
                  "  \t\t1:  \tlocations: {1}\n"
                  "  \t\t\tvariables: {}\n"
                  "  \t\t\tmeta vars: {1}\n"
                  "  \t\t\tclocks:    {2}\n");
    // The printed type names the typedef id_t.
    EXPECT_NE(type.str().find("id_t"), std::string::npos) << type.str();
}

}  // namespace
