// The diagnostic printers of bounds, constraints, matrices, zones and
// federations, and their FILE* twins.

#include "dbm/print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "fed_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;
using dbm::lessThan;

// Runs an ostream printer into a string stream and returns what it wrote.
template <typename Print>
std::string text(Print print) {
    std::ostringstream out;
    print(out);
    return out.str();
}

// What a FILE* twin wrote.
std::string fileText(const std::function<void(std::FILE*)>& print) {
    // open_memstream grows buffer as data is written. buffer and size are final only after fclose,
    // and the caller must free buffer.
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    print(file);
    std::fclose(file);
    std::string written(buffer, size);
    std::free(buffer);
    return written;
}

using PrinterTest = FedTest;

TEST_F(PrinterTest, Bounds) {
    struct Case {
        dbm::raw_bound_t raw;
        const char* text;
    };
    // Odd raw values print as non-strict and even ones as strict, with value raw / 2 rounded down.
    // Examples: raw 1 gives <=0, raw 4 gives <2, and raw -1 gives <=-1.
    const Case raws[] = {{1, "<=0"},
                         {0, "<0"},
                         {-1, "<=-1"},
                         {0x7ffffffe, "<INF"},
                         {lessThan(-3), "<-3"},
                         {lessEqual(12), "<=12"}};
    for (const Case& c : raws) {
        EXPECT_EQ(text([&](std::ostream& o) { dbm::printRawBound(o, c.raw); }), c.text);
    }
    // Plain values of ±0x3fffffff print as INF or -INF, and ±0x40000000 print as illegal.
    const Case values[] = {{0x40000000, "illegal"},
                           {-0x40000000, "illegal"},
                           {0x3fffffff, "INF"},
                           {-0x3fffffff, "-INF"},
                           {-7, "-7"},
                           {0, "0"}};
    for (const Case& c : values) {
        EXPECT_EQ(text([&](std::ostream& o) { dbm::printBoundValue(o, c.raw); }), c.text);
    }
    // The stream's hex flag is honoured, so -1 shows as its 32-bit two's complement.
    EXPECT_EQ(text([](std::ostream& o) { dbm::printBoundValue(o << std::hex, -1); }), "ffffffff");

    const int32_t plain[] = {1, -2, 0x3fffffff};
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printBoundValues(o, plain, 3); }), "[1 -2 INF]");
    const dbm::raw_bound_t raw[] = {1, 4};
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printRawBounds(o, raw, 2); }), "[<=0 <2]");
    // A zero count still prints the brackets.
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printRawBounds(o, raw, 0); }), "[]");
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printRawBounds(f, raw, 2); }), "[<=0 <2]");
    EXPECT_EQ(fileText([](std::FILE* f) { dbm::printBoundValue(f, 0x40000000); }), "illegal");
}

TEST_F(PrinterTest, Constraints) {
    const dbm::clock_constraint_t constraints[] = {{1, 0, lessEqual(5)}, {0, 1, lessThan(0)}};
    // A single constraint names clocks as x1 and x0, while the list form writes (1) and (0). Both
    // show the bound's value with its strictness.
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printConstraint(o, constraints[0]); }), "x1-x0<=5");
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printConstraints(o, constraints, 2); }),
              "(1)-(0)<=5 (0)-(1)<0");
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printConstraints(f, constraints, 2); }),
              "(1)-(0)<=5 (0)-(1)<0");
}

TEST_F(PrinterTest, MatricesAndZones) {
    const dbm_t z = zoneWith(2, {{1, 0, lessThan(3)}});
    // Entries are tab-separated, and each row ends in a tab, a backslash and a newline.
    const std::string matrix = "<=0\t<=0\t\\\n<3\t<=0\t\\\n";
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printMatrix(o, z.matrix(), 2); }), matrix);
    // A null matrix prints nothing, and so does printZone of dbm_t(2).
    EXPECT_EQ(text([](std::ostream& o) { dbm::printMatrix(o, nullptr, 2); }), "");
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printMatrix(f, z.matrix(), 2); }), matrix);
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printZone(o, z); }), matrix);
    EXPECT_EQ(text([](std::ostream& o) { dbm::printZone(o, dbm_t(2)); }), "");

    const dbm_t other = zoneWith(2, {{1, 0, lessEqual(3)}});
    // The diff omits the row backslashes, stars the entries that differ, and puts a blank line
    // between the two matrices.
    EXPECT_EQ(
        text([&](std::ostream& o) { dbm::printMatrixDiff(o, z.matrix(), other.matrix(), 2); }),
        "DBM diff 2x2:\n<=0\t<=0\n<3*\t<=0\n\n<=0\t<=0\n<=3*\t<=0\n");

    // x1 <= 1 and x1 >= 2: the closure is empty.
    const dbm::raw_bound_t empty[] = {lessEqual(0), lessEqual(-2), lessEqual(1), lessEqual(0)};
    const std::string withClosure =
        text([&](std::ostream& o) { dbm::printMatrixWithClosure(o, empty, 2); });
    // rfind(prefix, 0) == 0 checks only that the output starts with the warning and the first
    // starred entry.
    EXPECT_EQ(withClosure.rfind("Warning: empty DBM! DBM diff 2x2:\n<=0*\t", 0), 0u) << withClosure;
    // y - x <= 5 and x <= maxBoundValue: the closure needs y beyond the range.
    Matrix beyond(3);
    // x1 may reach maxBoundValue and x2 may exceed x1 by 5, so closing needs an upper bound on x2
    // beyond the range.
    beyond(1, 0) = lessEqual(dbm::maxBoundValue);
    beyond(2, 1) = lessEqual(5);
    const std::string outOfRange =
        text([&](std::ostream& o) { dbm::printMatrixWithClosure(o, beyond.data(), 3); });
    EXPECT_EQ(outOfRange.rfind("Warning: closure out of range! DBM diff 3x3:\n<=0\t<=0\t<=0\n", 0),
              0u)
        << outOfRange;
    EXPECT_EQ(outOfRange.find('*'), std::string::npos) << "shown against itself";
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printMatrixWithClosure(f, z.matrix(), 2); }),
              "DBM diff 2x2:\n<=0\t<=0\n<3\t<=0\n\n<=0\t<=0\n<3\t<=0\n");

    // A chain of two records linked through next.
    dbm::dbm_record_t* first = dbm::makeDbmRecord(2);
    dbm::dbm_record_t* second = dbm::makeDbmRecord(2);
    z.copyTo(first->bounds());
    other.copyTo(second->bounds());
    first->next = second;
    second->next = nullptr;
    const std::string list = "{\n" + matrix + "\n<=0\t<=0\t\\\n<=3\t<=0\t\\\n}\n";
    EXPECT_EQ(text([&](std::ostream& o) { dbm::printMatrixList(o, first, 2); }), list);
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printMatrixList(f, first, 2); }), list);
    EXPECT_EQ(fileText([&](std::FILE* f) { dbm::printMatrixDiff(f, z.matrix(), z.matrix(), 2); }),
              "DBM diff 2x2:\n<=0\t<=0\n<3\t<=0\n\n<=0\t<=0\n<3\t<=0\n");
    dbm::recycleDbmRecord(first);
    dbm::recycleDbmRecord(second);
}

TEST_F(PrinterTest, Federations) {
    // The header gives the zone count, DBM or DBMs, and the dimension, and zones are separated by
    // a comma line. A 1x1 zone row has no trailing tab and backslash.
    auto print = [](const fed_t& f) {
        return text([&](std::ostream& o) { dbm::printFederation(o, f); });
    };
    EXPECT_EQ(print(fed_t(3)), "0 DBM 3x3 {\n}");
    const dbm_t a = zoneWith(2, {{1, 0, lessThan(3)}}), b = zoneWith(2, {{0, 1, lessEqual(-4)}});
    EXPECT_EQ(print(fedOf(2, {a})), "1 DBM 2x2 {\n<=0\t<=0\t\\\n<3\t<=0\t\\\n}");
    EXPECT_EQ(print(fedOf(2, {a, b})),
              "2 DBMs 2x2 {\n<=0\t<=0\t\\\n<3\t<=0\t\\\n,\n<=0\t<=-4\t\\\n<INF\t<=0\t\\\n}");
    fed_t one(1);
    one.setInit();
    EXPECT_EQ(print(one), "1 DBM 1x1 {\n<=0\n}");
    EXPECT_EQ(print(fed_t(1)), "0 DBM 1x1 {\n}");
}

}  // namespace
