/*
 * Stores the model's variables by index, alongside a parallel vector of their CellRead
 * descriptors. add and truncate keep both vectors the same length and bump a revision counter on
 * each change. The typed add helpers construct a variable, pass it through add and return it with
 * its concrete type.
 */
#include "verifier/model/variable_table.h"

#include <ostream>

Variable* VariableTable::add(Variable* variable) {
    // The index is taken before the push, so it equals the variable's position in the vector.
    variable->index = static_cast<int32_t>(variables.size());
    variables.emplace_back(variable);
    // The descriptor is taken once, here; reads() hands out this stored copy.
    cellReads.push_back(variable->getRead());
    // Holders of the cells() or reads() pointers compare revisions to learn that those pointers
    // may be stale.
    ++revision;
    return variable;
}

ConstantVariable* VariableTable::addConstantVariable(int32_t value) {
    return addKind(new ConstantVariable(value));
}

ClockVariable* VariableTable::addClockVariable(int32_t clock) {
    return addKind(new ClockVariable(clock));
}

RegularVariable* VariableTable::addRegularVariable(int32_t slot) {
    return addKind(new RegularVariable(slot));
}

MetaVariable* VariableTable::addMetaVariable(int32_t slot) {
    return addKind(new MetaVariable(slot));
}

LocationVariable* VariableTable::addLocationVariable(int32_t process, Location* location) {
    return addKind(new LocationVariable(process, location));
}

StaticVariable* VariableTable::addStaticVariable(const std::string& name, int32_t minimum,
                                                 int32_t maximum) {
    return addKind(new StaticVariable(name, minimum, maximum));
}

void VariableTable::truncate(int32_t n) {
    // With n equal to size(), nothing is erased, but the revision is still bumped.
    assert(n >= 0 && static_cast<uint32_t>(n) <= size());
    variables.erase(variables.begin() + n, variables.end());
    cellReads.erase(cellReads.begin() + n, cellReads.end());
    ++revision;
}

namespace {

// The field of the variables of one kind among the indices, in index order.
template <typename Kind, typename Field>
std::set<int32_t> collect(const std::vector<base::Ref<Variable>>& variables,
                          const std::set<int32_t>& indices, Field field) {
    std::set<int32_t> result;
    for (const int32_t index : indices) {
        // Indices of other kinds are skipped; the vector's at() throws std::out_of_range for an
        // index outside the table.
        if (const auto* variable = dynamic_cast<const Kind*>(variables.at(index).get())) {
            // The member pointer selects the wanted field. Because the result is a std::set, equal
            // values merge and come out in ascending order.
            result.insert(variable->*field);
        }
    }
    return result;
}

}  // namespace

std::set<int32_t> VariableTable::getRegularIndices(const std::set<int32_t>& indices) const {
    return collect<RegularVariable>(variables, indices, &RegularVariable::slot);
}

std::set<int32_t> VariableTable::getClocks(const std::set<int32_t>& indices) const {
    return collect<ClockVariable>(variables, indices, &ClockVariable::clock);
}

std::ostream& operator<<(std::ostream& out, const VariableTable& table) {
    // Each print writes no line end, so one is added after every variable.
    for (uint32_t index = 0; index < table.size(); ++index) {
        table.at(static_cast<int32_t>(index))->print(out);
        out << '\n';
    }
    return out;
}
