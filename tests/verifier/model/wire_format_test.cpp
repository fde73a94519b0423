#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dbm/fed.h"
#include "model_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"
#include "verifier/model/wire_format.h"

namespace {

using dbm::lessEqual;
using dbm::lessThan;
using fixture::SmallModel;
using fixture::zoneOf;
using namespace std::string_literals;

using WireFormat = fixture::ModelTablesTest;

struct Group {
    int32_t i;
    int32_t j;
    int32_t wire;
};

std::string groups(const std::vector<Group>& list) {
    std::string text;
    for (const Group& g : list) {
        text += std::to_string(g.i) + "\n" + std::to_string(g.j) + "\n" + std::to_string(g.wire) +
                "\n.\n";
    }
    return text;
}

std::string written(const SymbolicState& state, bool minimal) {
    std::ostringstream out;
    state.writeTo(out, minimal);
    return out.str();
}

SymbolicState* read(const std::string& text, System& system) {
    std::istringstream in(text);
    return readSymbolicState(in, system);
}

// One process with one location and no variables, over the clock table.
base::Ref<System> oneLocation() {
    fixture::SystemBuilder builder(1);
    builder.process("P").location("l0");
    return builder.build();
}

// The zone part alone of a one-location model: the control part "0" and an
// empty variables part around it.
TEST_F(WireFormat, ZonePartOfTheWriter) {
    const uint32_t x = 1;
    const uint32_t tau = 2;
    struct Case {
        const char* name;
        std::vector<const char*> clocks;
        dbm::fed_t zone;
        std::vector<Group> full;
        std::vector<Group> minimal;
    };
    const Case cases[] = {
        {"1 <= x <= 3",
         {"t(0)", "x"},
         zoneOf(2, {{x, 0, lessEqual(3)}, {0, x, lessEqual(-1)}}),
         {{0, 0, 0}, {0, 1, -2}, {1, 0, 6}, {1, 1, 0}},
         {{0, 1, -2}, {1, 0, 6}}},
        {"1 < x < 3",
         {"t(0)", "x"},
         zoneOf(2, {{x, 0, lessThan(3)}, {0, x, lessThan(-1)}}),
         {{0, 0, 0}, {0, 1, -1}, {1, 0, 7}, {1, 1, 0}},
         {{0, 1, -1}, {1, 0, 7}}},
        {"x = 0",
         {"t(0)", "x"},
         zoneOf(2, {{x, 0, lessEqual(0)}}),
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 1, 0}, {1, 0, 0}}},
        {"no clocks", {"t(0)"}, zoneOf(1, {}), {{0, 0, 0}}, {}},
        // x's bound comes from #tau's; the minimal form frees #tau first so
        // that x keeps a bound of its own.
        {"x <= #tau <= 3",
         {"t(0)", "x", "#tau"},
         zoneOf(3, {{tau, 0, lessEqual(3)}, {x, tau, lessEqual(0)}}),
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 6}, {1, 1, 0}},
         {{0, 1, 0}, {1, 0, 6}}},
        {"empty federation", {"t(0)", "x"}, dbm::fed_t(2), {{0, 0, 1}}, {{0, 0, 1}}},
        {"x >= 10^8",
         {"t(0)", "x", "y"},
         zoneOf(3, {{0, x, lessEqual(-100000000)}}),
         {{0, 0, 0}, {0, 1, -200000000}, {0, 2, 0}, {1, 1, 0}, {2, 2, 0}},
         {{0, 1, -200000000}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::resetModelTables();
        for (const char* clock : c.clocks) {
            if (std::string(clock) == "#tau") {
                addTauClock();
            } else {
                addClock(clock);
            }
        }
        base::Ref<System> system = oneLocation();
        PooledStateGuard state(SymbolicState::create(system.get()));
        state.get()->zone = c.zone;
        EXPECT_EQ(written(*state.get(), false), "0\n.\n" + groups(c.full) + ".\n.\n");
        EXPECT_EQ(written(*state.get(), true), "0\n.\n" + groups(c.minimal) + ".\n.\n");

        // Either text reads back as the same zone.
        for (bool minimal : {false, true}) {
            PooledStateGuard back(read(written(*state.get(), minimal), *system));
            EXPECT_EQ(back.get()->zone.size(), c.zone.size());
            if (!c.zone.isEmpty() && tauClock() == -1) {
                EXPECT_TRUE(back.get()->zone.firstZone().equals(c.zone.firstZone()));
            }
        }
    }
}

// "#tau" never leaves the server, but a client's group on it is applied.
TEST_F(WireFormat, HiddenClockIsReadButNeverWritten) {
    addClock("t(0)");
    addClock("x");
    const auto tau = static_cast<uint32_t>(addTauClock());
    base::Ref<System> system = oneLocation();
    PooledStateGuard state(read("0\n.\n" + groups({{2, 0, 6}}) + ".\n.\n", *system));
    EXPECT_TRUE(
        state.get()->zone.firstZone().equals(zoneOf(3, {{tau, 0, lessEqual(3)}}).firstZone()));
    EXPECT_EQ(written(*state.get(), false),
              "0\n.\n" + groups({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}) + ".\n.\n");
}

// A state of SmallModel with every part set: p2 and q1, a zone over x and
// y, i = 3, j = -7, the visible meta m = 42 and the hidden one 99.
SymbolicState* wholeState(SmallModel& model) {
    SymbolicState* s = SymbolicState::create(model.system.get());
    s->setLocation(0, model.p2);
    s->setLocation(1, model.q1);
    s->zone = zoneOf(3, {{SmallModel::x, 0, lessEqual(7)},
                         {0, SmallModel::y, lessThan(-1)},
                         {SmallModel::x, SmallModel::y, lessEqual(2)}});
    s->integers[SmallModel::i] = 3;
    s->integers[SmallModel::j] = -7;
    s->metas[SmallModel::m] = 42;
    s->metas[SmallModel::hidden] = 99;
    return s;
}

// Locations, then the integers i and j, then the visible meta m: the hidden
// meta stays off the wire and a read state gets its initial value.
TEST_F(WireFormat, RoundTripOfAWholeState) {
    SmallModel model;
    PooledStateGuard state(wholeState(model));
    SymbolicState& s = *state.get();

    for (bool minimal : {false, true}) {
        SCOPED_TRACE(minimal ? "minimal" : "full");
        const std::string text = written(s, minimal);
        EXPECT_TRUE(text.starts_with("2\n1\n.\n")) << text;
        EXPECT_TRUE(text.ends_with(".\n.\n3\n-7\n42\n.\n")) << text;

        PooledStateGuard back(read(text, *model.system));
        SymbolicState& b = *back.get();
        EXPECT_EQ(b.getLocation(0), model.p2);
        EXPECT_EQ(b.getLocation(1), model.q1);
        EXPECT_TRUE(b.zone.firstZone().equals(s.zone.firstZone()));
        EXPECT_TRUE(b.integers.equals(s.integers));
        EXPECT_EQ(b.metas[SmallModel::m], 42);
        EXPECT_EQ(b.metas[SmallModel::hidden], 3);
        EXPECT_EQ(written(b, minimal), text);
    }
}

// A state is written, and read back, as its System was analysed, whatever
// fills the tables since: here another model's, with "#tau" where the state
// has x, no integer and more metas, visible and hidden, than the state has.
// A System never analysed has no layout to make a state with.
TEST_F(WireFormat, WriterAndReaderKeepTheLayoutOfTheStatesSystem) {
    SmallModel model;
    PooledStateGuard state(wholeState(model));
    SymbolicState& s = *state.get();
    const std::string full = written(s, false);
    const std::string minimal = written(s, true);

    fixture::resetModelTables();
    addClock("t(0)");
    ASSERT_EQ(addTauClock(), SmallModel::x);
    metaInfoTable().add("#depth", 0, 100, 0);
    for (const char* name : {"a", "b", "c"}) metaInfoTable().add(name, 0, 100, 0);
    EXPECT_EQ(written(s, false), full);
    EXPECT_EQ(written(s, true), minimal);
    PooledStateGuard back(read(full, *model.system));
    EXPECT_EQ(written(*back.get(), false), full);
    EXPECT_EQ(back.get()->metas[SmallModel::m], 42);
    EXPECT_EQ(back.get()->metas[SmallModel::hidden], 3);

    base::Ref<System> bare(new System(0));
    EXPECT_THROW(SymbolicState::create(bare.get()), Bug);
    EXPECT_EQ(bare->getStatePool().madeCount(), 0u);
}

// Texts the reader takes, with the zone they give on SmallModel (clocks x
// and y). Around the groups: both processes in their first location and the
// values 1, 0, 7.
TEST_F(WireFormat, ReaderAcceptsBoundsInRangeAndEmptyZones) {
    SmallModel model;
    const uint32_t x = SmallModel::x;
    const uint32_t y = SmallModel::y;
    const int32_t M = dbm::maxBoundValue;
    struct Case {
        const char* name;
        std::string groups;
        dbm::fed_t zone;
    };
    const Case cases[] = {
        {"no group: every clock >= 0", "", zoneOf(3, {})},
        {"leading zeros and a negative zero", "01\n-0\n10\n.\n", zoneOf(3, {{x, 0, lessEqual(5)}})},
        {"the last clock index", "2\n1\n-1\n.\n", zoneOf(3, {{y, x, lessThan(-1)}})},
        {"infinity is no bound", "1\n0\n2147483647\n.\n", zoneOf(3, {})},
        {"the edges of the range", groups({{1, 0, 2 * M}, {0, 2, (-2 * M) ^ 1}}),
         zoneOf(3, {{x, 0, lessEqual(M)}, {0, y, lessThan(-M)}})},
        {"a bound far below, in range", "1\n0\n-1000000000\n.\n", dbm::fed_t(3)},
        {"contradicting groups, then more", groups({{1, 0, 2}, {0, 1, -10}, {2, 0, 4}}),
         dbm::fed_t(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PooledStateGuard state(read("0\n0\n.\n" + c.groups + ".\n1\n0\n7\n.\n", *model.system));
        EXPECT_EQ(state.get()->zone.size(), c.zone.size());
        if (!c.zone.isEmpty()) {
            EXPECT_TRUE(state.get()->zone.firstZone().equals(c.zone.firstZone()));
        }
    }
    // Values at the edges of their ranges: i in [0, 5], j in [-10, 10], m in
    // [0, 100].
    PooledStateGuard edges(read("0\n0\n.\n.\n5\n-10\n100\n.\n", *model.system));
    EXPECT_EQ(edges.get()->integers[SmallModel::i], 5);
    EXPECT_EQ(edges.get()->integers[SmallModel::j], -10);
    EXPECT_EQ(edges.get()->metas[SmallModel::m], 100);
}

// Every malformed text is rejected with the message of its place, and the
// state taken for it goes back to the pool.
TEST_F(WireFormat, ReaderRejectsMalformedStates) {
    SmallModel model;
    const std::string control = "0\n0\n.\n";
    const std::string values = "1\n0\n7\n";
    const std::string tooLong = "1" + std::string(120, ' ') + "\n";
    const int32_t M = dbm::maxBoundValue;
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Bad integer value"},
        {"\n", "Bad integer value"},
        {"  \n", "Bad integer value"},
        {"p\n", "Bad integer value"},
        // A number fills its line: no blanks, no plus, nothing behind it.
        {"1abc\n", "Bad integer value"},
        {"1 2\n", "Bad integer value"},
        {"1e3\n", "Bad integer value"},
        {"0x1\n", "Bad integer value"},
        {" 1\n", "Bad integer value"},
        {"+1\n", "Bad integer value"},
        {"1\r\n", "Bad integer value"},
        {"-\n", "Bad integer value"},
        {control + "1 \n", "Bad integer value"},
        {control + "1\n0\n10.5\n", "Bad integer value"},
        {control + ".\n1\n0\n7abc\n", "Bad integer value"},
        {"2147483648\n", "Bad integer value"},
        {"-99999999999999999999\n", "Bad integer value"},
        {tooLong, "Bad integer value"},
        {"-1\n", "Bad control state"},
        {"3\n", "State inconsistent with current system"},
        {"0\n2\n", "State inconsistent with current system"},
        {"0\n0\n", "No terminating . after control state"},
        {"0\n0\n. \n", "No terminating . after control state"},
        {"0\n0\n.\r\n", "No terminating . after control state"},
        {"0\n0\n0\n", "No terminating . after control state"},
        {control + "-1\n", "Bad constraint"},
        {control + "1\n-1\n", "Bad constraint"},
        {control + "3\n", "State inconsistent with current system"},
        {control + "1\n3\n", "State inconsistent with current system"},
        {control + "1\n0\n.\n", "Bad integer value"},
        {control + groups({{0, 1, (dbm::rawMinBound - 1) ^ 1}}), "Bad constraint"},
        {control + groups({{2, 1, 10}, {1, 0, 2 * M}}), "Bad constraint"},
        {control + "1\n0\n-2147483648\n.\n", "Bad constraint"},
        {control + "1\n0\n10\n. \n", "No terminating . after constraint"},
        {control + "1\n0\n10\n", "No terminating . after constraint"},
        {control + groups({{1, 0, 2}, {0, 1, -10}}) + "-1\n", "Bad constraint"},
        {control + ".\n1\n0\n.\n", "Bad integer value"},
        {control + ".\n" + values, "No terminating . after integer assignment"},
        // i lies in [0, 5], j in [-10, 10], the meta m in [0, 100].
        {control + ".\n6\n0\n7\n.\n", "Value of i is out of range"},
        {control + ".\n-2147483648\n0\n7\n.\n", "Value of i is out of range"},
        {control + ".\n1\n-11\n7\n.\n", "Value of j is out of range"},
        {control + ".\n1\n0\n101\n.\n", "Value of m is out of range"},
        {control + ".\n" + values + "8\n.\n", "No terminating . after integer assignment"},
        {control + ".\n" + values + ".\r\n", "No terminating . after integer assignment"},
        {control + ".\n" + values + "." + std::string(120, ' ') + "\n",
         "No terminating . after integer assignment"},
        {"0\0\n"s, "NUL byte in state"},
        {control + ".\n" + values + ".\0\n"s, "NUL byte in state"},
        {control + ".\n" + values + "." + std::string(120, ' ') + "\0\n"s, "NUL byte in state"},
    };
    SymbolicState::create(model.system.get())->release();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            PooledStateGuard state(read(c.text, *model.system));
            ADD_FAILURE() << "accepted";
        } catch (const ProtocolError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(model.system->pooledStateCount(), 1u);
    }
}

// A line past the limit is read to its end: the next read starts on the
// next line, as the command loop expects.
TEST_F(WireFormat, LongLinesAreConsumedWhole) {
    SmallModel model;
    std::istringstream in("0" + std::string(200, ' ') + "\nnext\n");
    EXPECT_THROW(readSymbolicState(in, *model.system), ProtocolError);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "next");
}

TEST_F(WireFormat, ReadIntegerTakesTheLeadingNumber) {
    const std::pair<const char*, int32_t> accepted[] = {
        {"12", 12},
        {"  7", 7},
        {"\t-3x", -3},
        {"+5", 5},
        {"12abc", 12},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"1.5", 1},
    };
    for (const auto& [text, value] : accepted) EXPECT_EQ(readInteger(text), value) << text;
    for (const char* text : {"", " ", "abc", "+", "-", "- 1", "+-1", "2147483648", "-2147483649",
                             "123456789012345678901234567890"}) {
        EXPECT_THROW(readInteger(text), ProtocolError) << text;
    }
}

TEST_F(WireFormat, ProtocolErrorKeepsAtMost255Characters) {
    EXPECT_STREQ(ProtocolError("No system received").what(), "No system received");
    const std::string longText(300, 'a');
    EXPECT_EQ(std::string(ProtocolError(longText).what()), longText.substr(0, 255));
    EXPECT_STREQ(ProtocolError("100%s %n").what(), "100%s %n") << "never a format";
}

}  // namespace
