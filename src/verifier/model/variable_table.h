// VariableTable: every variable of a compiled model, at the position equal
// to its index. The compiler adds variables in declaration order (so the
// cells of an array or record get consecutive indices) and truncates the
// table to drop the temporaries of a compile-time evaluation; nothing else
// changes it. The table is counted (the compiler and every Program over it
// hold it) and holds a count on each of its variables.
//
// getRegularIndices and getClocks map a set of variable indices to the
// integer slots, or clock numbers, of the integer (or clock) variables among
// them, skipping every other kind. Printing writes one layout line per
// variable, in index order, each ended by a line end.
#pragma once

#include <cassert>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "base/object.h"
#include "base/ref.h"
#include "verifier/model/variable.h"

class VariableTable : public base::Object {
public:
    // Gives the variable the next index, takes a count on it and returns it.
    Variable* add(Variable* variable);
    ConstantVariable* addConstantVariable(int32_t value);
    ClockVariable* addClockVariable(int32_t clock);
    RegularVariable* addRegularVariable(int32_t slot);
    MetaVariable* addMetaVariable(int32_t slot);
    LocationVariable* addLocationVariable(int32_t process, Location* location);
    StaticVariable* addStaticVariable(const std::string& name, int32_t minimum, int32_t maximum);

    uint32_t size() const { return static_cast<uint32_t>(variables.size()); }
    // The index must be below size() (asserted in debug builds).
    Variable* at(int32_t index) const {
        assert(index >= 0 && static_cast<uint32_t>(index) < size());
        return variables[index].get();
    }
    // The cells by index, and how to read each, for the interpreter; valid
    // until the next add.
    const base::Ref<Variable>* cells() const { return variables.data(); }
    const CellRead* reads() const { return cellReads.data(); }
    // Counts the adds and truncations, so that what is derived from the
    // cells can tell that they changed.
    uint64_t getRevision() const { return revision; }
    // Drops the variables from position n on; n at most size() (asserted in
    // debug builds).
    void truncate(int32_t n);

    std::set<int32_t> getRegularIndices(const std::set<int32_t>& indices) const;
    std::set<int32_t> getClocks(const std::set<int32_t>& indices) const;

private:
    template <typename Kind>
    Kind* addKind(Kind* variable) {
        add(variable);
        return variable;
    }

    std::vector<base::Ref<Variable>> variables;
    std::vector<CellRead> cellReads;
    uint64_t revision = 0;
};

std::ostream& operator<<(std::ostream& out, const VariableTable& table);
