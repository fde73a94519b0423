// Variable information tables: the integer and meta variables of the current
// compiled model by state slot. An entry's position is the slot of the
// variable in every state's integer (or meta) values, so a table's size is
// the length of those vectors.
//
// There are two process-wide tables, integerInfoTable() and metaInfoTable(),
// made on first use. Entries are only appended and all go together in clear
// (also the reset for tests). Names are not unique: adding a name again
// appends a new entry, and find then answers the later one.
//
// Printers (debugging aids): an entry prints "Variable name (index)" and
// "  Domain: [min, max] = initial", each line ended; a table prints its
// entries in order.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct VariableInfo {
    int32_t minimum;
    int32_t maximum;
    int32_t initial;
    int32_t index;
    std::string name;

    // Internal variables of the verifier ("#depth" and the like) are named
    // "#..." and are never shown to the client.
    bool isHidden() const { return !name.empty() && name[0] == '#'; }
    // The value lies in the variable's range.
    bool holds(int32_t value) const { return value >= minimum && value <= maximum; }
};

class VariableInfoTable {
public:
    // Appends the entry and points the name at it; returns its position.
    int32_t add(const std::string& name, int32_t minimum, int32_t maximum, int32_t initial);
    // The position the name points at, -1 for a name never added.
    int32_t find(const std::string& name) const;
    void clear();

    const std::vector<VariableInfo>& entries() const { return entries_; }
    const VariableInfo& at(int32_t position) const { return entries_.at(position); }
    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

private:
    std::vector<VariableInfo> entries_;
    std::map<std::string, int32_t> names;
};

// The ordinary bounded integers, scalars and booleans of a state.
VariableInfoTable& integerInfoTable();
// The meta variables of a state, including internal ones named "#...".
VariableInfoTable& metaInfoTable();

std::ostream& operator<<(std::ostream& out, const VariableInfo& variable);
std::ostream& operator<<(std::ostream& out, const VariableInfoTable& table);
