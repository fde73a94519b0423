/*
 * Tests the global clock and variable info tables reached through the fixture. Entries are
 * numbered in the order they are added, and adding a duplicate name gives a new entry. For clocks,
 * lookup by name finds the first matching entry; for variables, it finds the latest. Clearing one
 * table leaves the other alone. The printers show clocks and domains, and printZone shows a zone's
 * bounds using whatever names it is given.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "model_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/variable_info.h"

namespace {

using InfoTables = fixture::ModelTablesTest;

TEST_F(InfoTables, ClocksAreAppendedAndClearedTogether) {
    EXPECT_EQ(addClock("t(0)"), 0);
    EXPECT_EQ(addClock("x"), 1);
    EXPECT_EQ(addClock("x"), 2);  // never looks for the name
    // Clock lookup answers the first x, index 1, while the variable table below answers its latest
    // entry.
    EXPECT_EQ(findClock("x"), 1);
    EXPECT_EQ(findClock("y"), -1);
    ASSERT_EQ(clockTable().size(), 3u);
    EXPECT_EQ(clockTable()[2].index, 2);

    clearClocks();
    EXPECT_TRUE(clockTable().empty());
    EXPECT_EQ(findClock("x"), -1);
    EXPECT_EQ(addClock("t(0)"), 0);
}

TEST_F(InfoTables, VariableNamesLeadToTheLatestEntry) {
    VariableInfoTable& integers = integerInfoTable();
    // A domain may span the whole int32 range.
    EXPECT_EQ(integers.add("x", -2147483648, 2147483647, 0), 0);
    EXPECT_EQ(integers.add("x", 0, 1, 1), 1);
    EXPECT_EQ(integers.find("x"), 1);
    EXPECT_EQ(integers.find("y"), -1);
    ASSERT_EQ(integers.size(), 2u);
    EXPECT_EQ(integers.at(0).minimum, -2147483648);
    EXPECT_EQ(integers.at(1).initial, 1);
    EXPECT_EQ(integers.at(1).index, 1);

    // The two tables are distinct.
    EXPECT_EQ(metaInfoTable().find("x"), -1);
    EXPECT_EQ(metaInfoTable().add("#depth", 0, 2147483647, 0), 0);

    // Clearing the integer table leaves the meta table's entries in place.
    integers.clear();
    EXPECT_EQ(integers.size(), 0u);
    EXPECT_EQ(integers.find("x"), -1);
    EXPECT_EQ(metaInfoTable().find("#depth"), 0);
}

TEST_F(InfoTables, Printers) {
    addClock("t(0)");
    addClock("x");
    addClock("y");
    integerInfoTable().add("i", 0, 3, 2);

    std::ostringstream clocks;
    printClocks(clocks);
    EXPECT_EQ(clocks.str(),
              "ClockInfo:\n  Clock #0  t(0) (0)\n  Clock #1  x (1)\n  Clock #2  y (2)\n");

    std::ostringstream variables;
    variables << integerInfoTable();
    EXPECT_EQ(variables.str(), "Variable i (0)\n  Domain: [0, 3] = 2\n");

    // Zones are printed with the names given, whatever the table holds.
    const std::vector<ClockInfo> names = clockTable();
    clearClocks();
    const dbm::raw_bound_t inf = dbm::rawInfinity;
    // x <= 5 alone: the <=0 lower bounds of row 0 are not printed.
    const dbm::raw_bound_t upper[] = {1, 1, dbm::lessEqual(5), 1};
    std::ostringstream one;
    printZone(one, names, upper, 2);
    EXPECT_EQ(one.str(), "x<=5");

    // 1 < x <= 5, y - x < 3, y unbounded above.
    const dbm::raw_bound_t three[] = {1,
                                      dbm::lessThan(-1),
                                      1,  // row 0
                                      dbm::lessEqual(5),
                                      1,
                                      inf,  // row 1
                                      inf,
                                      dbm::lessThan(3),
                                      1};  // row 2
    std::ostringstream both;
    printZone(both, names, three, 3);
    EXPECT_EQ(both.str(), "x>1, x<=5, y-x<3");

    // The empty mark in the first cell makes printZone print "empty".
    const dbm::raw_bound_t empty[] = {dbm::rawEmptyMark, 1, 1, 1};
    std::ostringstream none;
    printZone(none, names, empty, 2);
    EXPECT_EQ(none.str(), "empty");
}

}  // namespace
