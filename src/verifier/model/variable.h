// Variables: the named cells of a compiled model, each at a fixed index of
// its VariableTable (variable_table.h); byte code addresses cells only by
// that index, and consecutive indices make an array or record.
//
// A variable is a counted trivial expression whose value is read from a
// state. setValue answers false, and changes nothing, for a value outside
// the variable's range; increment is setValue of the current value plus the
// delta (wrapping at 32 bits). print writes the variable's layout line
// without a line end; isConstant tells whether the value never depends on a
// state (the optimiser then loads the value itself).
//
//   kind               value                                  setValue
//   Variable           Bug                                    Bug
//   ConstantVariable   its value                              Bug
//   ClockVariable      its clock number                       resets the clock (values in
//                                                             [0, dbm::maxBoundValue] only)
//   RegularVariable    the state's integer at slot            in the integer table's range
//   MetaVariable       the state's meta at slot               in the meta table's range
//   LocationVariable   1 when the process is in it, else 0    Bug
//   StaticVariable     its own value (0 at first)             in its own range
//                      shared by every state
//
// The layout lines, by kind:
//   Variable           i:unknown
//   ConstantVariable   i:const:value
//   ClockVariable      i:clock:clock:name
//   RegularVariable    i:var:min:max:initial:slot:name
//   MetaVariable       i:meta:min:max:initial:slot:name
//   LocationVariable   i:location:flag:name (flag urgent, committed or empty)
//   StaticVariable     i:static:min:max:name
//
// Constant, clock and static variables never read the state and may be
// evaluated with none. getRead tells the interpreter how to read the cell
// without a virtual call (CellRead below); it must agree with evaluate. Names of clocks, integers and metas come from the
// process-wide information tables, whose entries must exist for the slot or
// clock number. Visitors never see variables: accept does nothing.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "verifier/model/expression.h"

class Location;

// How a cell's value is read: a value fixed for good, the state's integer at
// a slot, whether a process is at a location, or, for every other kind,
// through Variable::evaluate.
struct CellRead {
    enum class Kind : int32_t { Fixed, Integer, Location, Evaluate };

    Kind kind = Kind::Evaluate;
    // The fixed value, the integer slot or the process.
    int32_t operand = 0;
    const Location* location = nullptr;
};

class Variable : public TrivialExpression {
public:
    Variable() = default;

    // Assigned by the table when the variable is added.
    int32_t index = 0;

    void accept(ExpressionVisitor*) override {}
    int32_t evaluate(PublicState* state) override;
    virtual bool setValue(PublicState* state, int32_t value);
    bool increment(PublicState* state, int32_t delta);
    virtual std::string getName() const { return {}; }
    virtual void print(std::ostream& out) const;
    virtual bool isConstant() const { return false; }
    virtual CellRead getRead() const { return {}; }
};

class ConstantVariable final : public Variable {
public:
    explicit ConstantVariable(int32_t value) : value(value) {}

    int32_t evaluate(PublicState*) override { return value; }
    void print(std::ostream& out) const override;
    bool isConstant() const override { return true; }
    CellRead getRead() const override { return {CellRead::Kind::Fixed, value}; }

    const int32_t value;
};

class ClockVariable final : public Variable {
public:
    explicit ClockVariable(int32_t clock) : clock(clock) {}

    int32_t evaluate(PublicState*) override { return clock; }
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    void print(std::ostream& out) const override;
    bool isConstant() const override { return true; }
    CellRead getRead() const override { return {CellRead::Kind::Fixed, clock}; }

    const int32_t clock;
};

class RegularVariable final : public Variable {
public:
    explicit RegularVariable(int32_t slot) : slot(slot) {}

    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    void print(std::ostream& out) const override;
    CellRead getRead() const override { return {CellRead::Kind::Integer, slot}; }

    const int32_t slot;
};

class MetaVariable final : public Variable {
public:
    explicit MetaVariable(int32_t slot) : slot(slot) {}

    int32_t evaluate(PublicState* state) override;
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override;
    void print(std::ostream& out) const override;

    const int32_t slot;
};

class LocationVariable final : public Variable {
public:
    LocationVariable(int32_t process, Location* location) : process(process), location(location) {}

    int32_t evaluate(PublicState* state) override;
    std::string getName() const override;
    void print(std::ostream& out) const override;
    CellRead getRead() const override { return {CellRead::Kind::Location, process, location}; }

    const int32_t process;
    Location* const location;
};

class StaticVariable final : public Variable {
public:
    StaticVariable(std::string name, int32_t minimum, int32_t maximum)
        : name(std::move(name)), minimum(minimum), maximum(maximum) {}

    int32_t evaluate(PublicState*) override { return value; }
    bool setValue(PublicState* state, int32_t value) override;
    std::string getName() const override { return name; }
    void print(std::ostream& out) const override;

    const std::string name;
    const int32_t minimum;
    const int32_t maximum;

private:
    int32_t value = 0;
};
