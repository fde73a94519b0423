/*
 * Checks the Positions table and TypeException messages. Each find case builds a fresh table, adds
 * every start in order, and expects find to return the last entry whose start is not greater than
 * the offset, with every field of that entry intact. The error test checks that an empty find and
 * an out-of-order add both throw a std::logic_error and leave the dumped table unchanged.
 */
#include "modellang/position.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "modellang/type_exception.h"

using KESTO::Positions;

namespace {

// Returns the what() text of a std::logic_error thrown by f, or an empty string if f returns
// normally; other exception types pass through to the test.
std::string errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Positions, FindAnswersTheLineHoldingAnOffset) {
    struct Case {
        std::vector<uint32_t> starts;
        uint32_t offset;
        size_t entry;  // index into starts of the expected entry
    };
    // Example: with starts {0, 10, 25}, offset 24 lies in [10, 25) and so gives entry 1. With the
    // duplicate starts {0, 10, 10, 30}, offset 12 gives entry 2, the later of the equal starts. An
    // offset below the first start, as in {5, 8} with 2, still gives entry 0.
    const Case cases[] = {
        {{0, 10, 25}, 0, 0},
        {{0, 10, 25}, 9, 0},
        {{0, 10, 25}, 10, 1},
        {{0, 10, 25}, 24, 1},
        {{0, 10, 25}, 25, 2},
        {{0, 10, 25}, 0xFFFFFFFF, 2},
        {{0, 10, 10, 30}, 12, 2},
        {{5, 8}, 2, 0},
        {{7}, 100, 0},
        {{1, 0x80000000u}, 0x80000001u, 1},  // unsigned comparison above 2^31
    };
    for (const Case& c : cases) {
        Positions table;
        for (size_t i = 0; i < c.starts.size(); ++i) {
            // Entry i gets offset i*3, line i+1 and a path ending in i, so each field shows which
            // entry find returned.
            table.add(c.starts[i], static_cast<uint32_t>(i * 3), static_cast<uint32_t>(i + 1),
                      "/nta/e" + std::to_string(i));
        }
        Positions::line_t l = table.find(c.offset);
        EXPECT_EQ(l.position, c.starts[c.entry]) << "offset " << c.offset;
        EXPECT_EQ(l.line, c.entry + 1) << "offset " << c.offset;
        EXPECT_EQ(l.offset, c.entry * 3);
        EXPECT_EQ(l.path, "/nta/e" + std::to_string(c.entry));
    }
}

TEST(Positions, ErrorsLeaveTheTableUnchanged) {
    Positions table;
    EXPECT_EQ(errorText([&] { table.find(0); }), "No positions have been added");
    table.add(10, 0, 1, "a");
    table.add(10, 0, 2, "b");  // an equal position is accepted
    EXPECT_EQ(errorText([&] { table.add(9, 0, 3, "c"); }),
              "Positions must be monotonically increasing");
    std::ostringstream out;
    table.dump(out);
    // dump writes one line per entry as position, offset, line and path, and the rejected add(9)
    // left nothing behind.
    EXPECT_EQ(out.str(), "10 0 1 a\n10 0 2 b\n");
}

TEST(TypeException, FormatsNamesAsArguments) {
    // The argument's own %1% is printed literally rather than substituted again.
    KESTO::TypeException e(boost::format("$Duplicate_definition_of %1%") % "x%1%");
    EXPECT_STREQ(e.what(), "$Duplicate_definition_of x%1%");
    EXPECT_STREQ(KESTO::TypeException("plain").what(), "plain");
}
