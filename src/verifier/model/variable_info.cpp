/*
 * Keeps each information table as a vector of entries in slot order plus a name-to-position map.
 * One function-local static table exists for integers and one for metas.
 */
#include "verifier/model/variable_info.h"

#include <ostream>

int32_t VariableInfoTable::add(const std::string& name, int32_t minimum, int32_t maximum,
                               int32_t initial) {
    // The old size becomes the new position, so each entry's stored index equals its position.
    const auto position = static_cast<int32_t>(entries_.size());
    entries_.push_back({minimum, maximum, initial, position, name});
    // This overwrites any earlier mapping for the same name.
    names[name] = position;
    return position;
}

int32_t VariableInfoTable::find(const std::string& name) const {
    const auto found = names.find(name);
    return found == names.end() ? -1 : found->second;
}

void VariableInfoTable::clear() {
    entries_.clear();
    names.clear();
}

VariableInfoTable& integerInfoTable() {
    // Built on the first call and shared by the whole process afterwards.
    static VariableInfoTable table;
    return table;
}

VariableInfoTable& metaInfoTable() {
    static VariableInfoTable table;
    return table;
}

std::ostream& operator<<(std::ostream& out, const VariableInfo& variable) {
    return out << "Variable " << variable.name << " (" << variable.index << ")\n"
               << "  Domain: [" << variable.minimum << ", " << variable.maximum
               << "] = " << variable.initial << "\n";
}

std::ostream& operator<<(std::ostream& out, const VariableInfoTable& table) {
    for (const VariableInfo& variable : table.entries()) out << variable;
    return out;
}
