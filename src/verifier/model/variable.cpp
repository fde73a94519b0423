/*
 * Implements how each variable kind reads, writes, names and prints itself. Integer and meta
 * variables share one helper that checks a value against the range of their information-table
 * entry before storing it in the state's cell. The static variable runs the same check on its own
 * bounds and keeps its value in itself. The base class throws Bug from evaluate and setValue, so
 * increment throws for every kind that does not override setValue.
 */
#include "verifier/model/variable.h"

#include <ostream>

#include "dbm/bound.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/location.h"
#include "verifier/model/public_state.h"
#include "verifier/model/variable_info.h"
#include "verifier/model/wrapping.h"

namespace {

// Stores only values in [minimum, maximum], both ends included; otherwise the cell keeps its old
// content. For example, with range 0..3, the value 3 is stored and 4 is refused.
bool assignInRange(int32_t& cell, int32_t value, int32_t minimum, int32_t maximum) {
    if (value < minimum || value > maximum) return false;
    cell = value;
    return true;
}

// Integer and meta variables differ only in their table and their values.
bool assignSlot(const VariableInfo& info, int32_t& cell, int32_t value) {
    return assignInRange(cell, value, info.minimum, info.maximum);
}

void printSlotVariable(std::ostream& out, int32_t index, const char* kind, const VariableInfo& info,
                       int32_t slot) {
    // Writes index:kind:min:max:initial:slot:name with no line end; the table printer adds the
    // line end.
    out << index << ':' << kind << ':' << info.minimum << ':' << info.maximum << ':' << info.initial
        << ':' << slot << ':' << info.name;
}

}  // namespace

int32_t Variable::evaluate(PublicState*) {
    throw Bug("Variable::evaluate() should never be called.");
}

bool Variable::setValue(PublicState*, int32_t) {
    throw Bug("Variable::setValue() should never be called.");
}

// Goes through the virtual evaluate and setValue, so the kind's range check applies to the sum.
// For example, delta 1 on INT32_MAX wraps to INT32_MIN, which is then refused unless the range
// includes it.
bool Variable::increment(PublicState* state, int32_t delta) {
    return setValue(state, wrappingAdd(evaluate(state), delta));
}

void Variable::print(std::ostream& out) const {
    out << index << ":unknown";
}

void ConstantVariable::print(std::ostream& out) const {
    out << index << ":const:" << value;
}

bool ClockVariable::setValue(PublicState* state, int32_t value) {
    // A value outside the zone library's clock range is refused before the state is touched.
    if (!dbm::isClockValueInRange(value)) return false;
    state->resetClock(clock, value);
    return true;
}

std::string ClockVariable::getName() const {
    // The name is looked up in the process-wide clock table on every call, so it follows that
    // table's current content.
    return clockTable().at(clock).name;
}

void ClockVariable::print(std::ostream& out) const {
    out << index << ":clock:" << clock << ':' << getName();
}

int32_t RegularVariable::evaluate(PublicState* state) {
    return state->getIntegers()[slot];
}

bool RegularVariable::setValue(PublicState* state, int32_t value) {
    // The range comes from the integer table entry at slot; the cell written is the state's own
    // integer at that slot.
    return assignSlot(integerInfoTable().at(slot), state->getIntegers()[slot], value);
}

std::string RegularVariable::getName() const {
    return integerInfoTable().at(slot).name;
}

void RegularVariable::print(std::ostream& out) const {
    printSlotVariable(out, index, "var", integerInfoTable().at(slot), slot);
}

int32_t MetaVariable::evaluate(PublicState* state) {
    return state->getMetas()[slot];
}

bool MetaVariable::setValue(PublicState* state, int32_t value) {
    return assignSlot(metaInfoTable().at(slot), state->getMetas()[slot], value);
}

std::string MetaVariable::getName() const {
    return metaInfoTable().at(slot).name;
}

void MetaVariable::print(std::ostream& out) const {
    printSlotVariable(out, index, "meta", metaInfoTable().at(slot), slot);
}

int32_t LocationVariable::evaluate(PublicState* state) {
    // Compares Location pointers, not names, so only this exact Location object counts as a match.
    return state->getLocation(process) == location ? 1 : 0;
}

std::string LocationVariable::getName() const {
    return location->name;
}

void LocationVariable::print(std::ostream& out) const {
    // Urgent wins when a location is both urgent and committed; with neither flag the line reads
    // i:location::name.
    const char* flag = location->urgent ? "urgent" : location->committed ? "committed" : "";
    out << index << ":location:" << flag << ':' << location->name;
}

bool StaticVariable::setValue(PublicState*, int32_t value) {
    // The state argument is ignored: the value lives in the variable itself, so a successful set
    // is seen by every state.
    return assignInRange(this->value, value, minimum, maximum);
}

void StaticVariable::print(std::ostream& out) const {
    out << index << ":static:" << minimum << ':' << maximum << ':' << name;
}
