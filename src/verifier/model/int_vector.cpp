/*
 * Implements the value vector's copying, comparison, initialisation from a variable table and
 * printing.
 */
#include "verifier/model/int_vector.h"

#include <ostream>

#include "base/words.h"
#include "verifier/model/variable_info.h"

IntVector::IntVector(uint32_t count) : count(count), values(std::make_unique<int32_t[]>(count)) {}

void IntVector::assign(const IntVector& other) {
    assert(other.count >= count);
    // Copies only this vector's count of words, so a longer other works; copying onto itself is
    // skipped.
    if (&other != this) base::copyWords(values.get(), other.values.get(), count);
}

bool IntVector::equals(const IntVector& other) const {
    assert(other.count >= count);
    // Values of other beyond this vector's count are ignored.
    return base::equalWords(values.get(), other.values.get(), count);
}

void IntVector::initialise(const VariableInfoTable& table) {
    // Each write goes through operator[], which asserts the entry's index lies below the count in
    // debug builds.
    for (const VariableInfo& entry : table.entries()) (*this)[entry.index] = entry.initial;
}

void IntVector::initialiseHidden(const VariableInfoTable& table) {
    for (const VariableInfo& entry : table.entries()) {
        // Entries that are not hidden keep whatever value they already hold.
        if (entry.isHidden()) (*this)[entry.index] = entry.initial;
    }
}

void IntVector::print(const VariableInfoTable& table, std::ostream& out) const {
    for (const VariableInfo& entry : table.entries()) {
        out << entry.name << "=" << (*this)[entry.index] << " ";
    }
}
