/*
 * Tests for VariableTable and its variable kinds. They cover range checks on writes, clock resets
 * recorded in a RecordingState, location variables that compare exact Location objects, and the
 * Bug thrown by calls that must never happen. They also cover the printed layout, and how table
 * indices map back to integer and clock indices and are renumbered after truncate. The fixture
 * registers clocks t(0), x and y, the integers i in [0, 3] starting at 1 and j in [-5, 5] starting
 * at 0, and the meta m in [0, 2].
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model_fixture.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/location_table.h"
#include "verifier/model/variable_info.h"
#include "verifier/model/variable_table.h"

namespace {

using fixture::RecordingState;

class Variables : public fixture::ModelTablesTest {
protected:
    void SetUp() override {
        ModelTablesTest::SetUp();
        addClock("t(0)");
        addClock("x");
        addClock("y");
        integerInfoTable().add("i", 0, 3, 1);
        integerInfoTable().add("j", -5, 5, 0);
        metaInfoTable().add("m", 0, 2, 0);
    }

    base::Ref<VariableTable> table{new VariableTable()};
    // The recording state holds two integers, one for i and one for j, and at least one meta slot.
    RecordingState state{2, 1};
};

TEST_F(Variables, ValuesAndRangeChecks) {
    RegularVariable* i = table->addRegularVariable(0);
    MetaVariable* m = table->addMetaVariable(0);
    StaticVariable* s = table->addStaticVariable("s", -1, 1);
    ClockVariable* y = table->addClockVariable(2);

    EXPECT_TRUE(i->setValue(&state, 3));
    // Out-of-range writes, 4 above and -1 below [0, 3], answer false and leave the stored 3
    // unchanged.
    EXPECT_FALSE(i->setValue(&state, 4));
    EXPECT_FALSE(i->setValue(&state, -1));
    EXPECT_EQ(state.integers[0], 3);
    // Adding 1 to 3 would give 4, which is out of range and refused; adding -2 gives 1, which is
    // accepted.
    EXPECT_FALSE(i->increment(&state, 1));
    EXPECT_TRUE(i->increment(&state, -2));
    EXPECT_EQ(i->evaluate(&state), 1);

    EXPECT_TRUE(m->setValue(&state, 2));
    EXPECT_FALSE(m->setValue(&state, 3));
    EXPECT_EQ(state.metas[0], 2);
    // Writing the meta left the integers alone.
    EXPECT_EQ(state.integers, (std::vector<int32_t>{1, 0}));

    // A static variable keeps its own value without any state: it starts at 0, and increment
    // refuses -1 + -1 = -2 because that falls below its range [-1, 1].
    EXPECT_EQ(s->evaluate(nullptr), 0);
    EXPECT_TRUE(s->setValue(nullptr, -1));
    EXPECT_FALSE(s->increment(nullptr, -1));
    EXPECT_EQ(s->evaluate(nullptr), -1);

    // A clock variable evaluates to its clock index, 2 for y, and a write becomes a recorded
    // reset; the negative value is refused and not recorded.
    EXPECT_EQ(y->evaluate(nullptr), 2);
    EXPECT_TRUE(y->setValue(&state, 0));
    EXPECT_FALSE(y->setValue(&state, -1));
    EXPECT_EQ(state.resets, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));

    EXPECT_TRUE(table->addConstantVariable(5)->isConstant());
    EXPECT_TRUE(y->isConstant());
    EXPECT_FALSE(i->isConstant());
    EXPECT_FALSE(s->isConstant());
    EXPECT_EQ(i->getName(), "i");
    EXPECT_EQ(m->getName(), "m");
    EXPECT_EQ(y->getName(), "y");
    EXPECT_EQ(s->getName(), "s");
}

TEST_F(Variables, LocationVariableAsksForTheVeryLocation) {
    LocationTable locations(3);
    Location* l0 = locations.add(0, 0, "L0", false, false);
    Location* l1 = locations.add(0, 1, "L1", false, false);
    Location* elsewhere = locations.add(1, 0, "L0", false, false);
    LocationVariable* atL1 = table->addLocationVariable(0, l1);
    state.locations = {l0, elsewhere};
    // The process at index 1 sits at a location also named L0, but only the exact Location object
    // L1 for process 0 gives 1.
    EXPECT_EQ(atL1->evaluate(&state), 0);
    state.locations = {l1, elsewhere};
    EXPECT_EQ(atL1->evaluate(&state), 1);
    EXPECT_EQ(atL1->getName(), "L1");
}

TEST_F(Variables, CallsThatMustNeverHappenAreBugs) {
    LocationTable locations(1);
    Variable* base = table->add(new Variable());
    Variable* constant = table->addConstantVariable(1);
    Variable* location = table->addLocationVariable(0, locations.add(0, 0, "L", false, false));
    // Runs the call and returns the message of the Bug it throws, or "no Bug" when it throws
    // nothing.
    const auto message = [&](auto call) -> std::string {
        try {
            call();
        } catch (const Bug& bug) {
            return bug.what();
        }
        return "no Bug";
    };
    EXPECT_EQ(message([&] { base->evaluate(&state); }),
              "Variable::evaluate() should never be called.");
    // Constant and location variables refuse setValue with the same message as the base Variable.
    for (Variable* variable : {base, constant, location}) {
        EXPECT_EQ(message([&] { variable->setValue(&state, 0); }),
                  "Variable::setValue() should never be called.");
    }
    EXPECT_EQ(base->getName(), "");
}

TEST_F(Variables, LayoutLines) {
    LocationTable locations(3);
    table->add(new Variable());
    table->addConstantVariable(-5);
    table->addClockVariable(1);
    table->addRegularVariable(1);
    table->addMetaVariable(0);
    table->addLocationVariable(0, locations.add(0, 0, "U", false, true));
    table->addLocationVariable(0, locations.add(0, 1, "C", true, false));
    table->addLocationVariable(0, locations.add(0, 2, "L", false, false));
    table->addStaticVariable("f.n", 0, 10);
    std::ostringstream out;
    out << *table;
    // Each line is the table index, then the kind, then its fields. Regular and meta lines show
    // min, max, initial value and index, so j reads -5:5:0 and then 1. The fifth add argument
    // marks a location urgent and the fourth marks it committed, and a location with neither flag
    // prints an empty field.
    EXPECT_EQ(out.str(),
              "0:unknown\n"
              "1:const:-5\n"
              "2:clock:1:x\n"
              "3:var:-5:5:0:1:j\n"
              "4:meta:0:2:0:0:m\n"
              "5:location:urgent:U\n"
              "6:location:committed:C\n"
              "7:location::L\n"
              "8:static:0:10:f.n\n");
}

TEST_F(Variables, TableIndicesSelectionAndTruncation) {
    ConstantVariable* c = table->addConstantVariable(9);
    table->addClockVariable(2);
    table->addRegularVariable(1);
    table->addMetaVariable(0);
    table->addRegularVariable(0);
    table->addClockVariable(1);
    EXPECT_EQ(c->index, 0);
    EXPECT_EQ(table->at(5)->index, 5);
    // Only regular variables are mapped back to integer indices: table index 2 gives integer 1 and
    // table index 4 gives integer 0. The constant, the clock and the meta are skipped.
    EXPECT_EQ(table->getRegularIndices({0, 1, 2, 3, 4}), (std::set<int32_t>{0, 1}));
    // Table indices 1 and 5 are clocks 2 and 1; the constant at 0 and the meta at 3 are ignored.
    EXPECT_EQ(table->getClocks({0, 1, 3, 5}), (std::set<int32_t>{1, 2}));

    base::Ref<Variable> held(table->at(4));
    // Truncating to the current size of 6 changes nothing; truncating to 3 removes indices 3 to 5.
    table->truncate(6);
    EXPECT_EQ(table->size(), 6u);
    table->truncate(3);
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(held->referenceCount(), 1u);  // the table let it go
    // After truncating, the next added variable takes the first free index, here 3.
    EXPECT_EQ(table->addStaticVariable("t", 0, 1)->index, 3);
    table->truncate(0);
    EXPECT_EQ(table->size(), 0u);
}

}  // namespace
