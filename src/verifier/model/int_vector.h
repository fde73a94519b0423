// IntVector: the integer or meta values of one symbolic state, one int32 per
// entry of the matching information table (variable_info.h), owned.
//
// The count is fixed when the vector is made, and every value starts at 0;
// reuse through the state pool never clears them again. assign and equals
// work on this vector's count of values, which the other vector must have at
// least. initialise writes every table entry's initial value at the entry's
// index; initialiseHidden does so only for the hidden entries (names
// beginning with "#"), which nothing else sets on a fresh state. The table's
// indices must lie below the count. print writes "name=value " per table
// entry, in table order. Debug builds assert the indices and counts.
#pragma once

#include <cassert>
#include <cstdint>
#include <iosfwd>
#include <memory>

class VariableInfoTable;

class IntVector {
public:
    explicit IntVector(uint32_t count);
    IntVector(const IntVector&) = delete;
    IntVector& operator=(const IntVector&) = delete;

    uint32_t size() const { return count; }
    int32_t* data() { return values.get(); }
    const int32_t* data() const { return values.get(); }
    int32_t& operator[](uint32_t k) {
        assert(k < count);
        return values[k];
    }
    int32_t operator[](uint32_t k) const {
        assert(k < count);
        return values[k];
    }

    void assign(const IntVector& other);
    bool equals(const IntVector& other) const;
    void initialise(const VariableInfoTable& table);
    void initialiseHidden(const VariableInfoTable& table);
    void print(const VariableInfoTable& table, std::ostream& out) const;

private:
    const uint32_t count;
    const std::unique_ptr<int32_t[]> values;
};
