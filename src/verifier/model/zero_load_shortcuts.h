// ZeroLoadShortcuts: where a program's code goes on after a lid that reads
// 0, found ahead of time, so that the interpreter skips the instructions
// whose values that 0 decides. Logical operators and quantifiers test the
// same cell over and over (P(i).cs in every instance of a quantifier over
// j): once it reads 0, their tests and jumps up to the next unknown value
// are fixed.
//
// From a lid of a state cell (an integer or a location) at address a, the
// instructions are followed as Program::run would carry them out with that
// cell at 0, as long as every value they need is known: the 0, constants
// pushed, lids of fixed cells and of that same cell again, and what the
// operators that cannot fail (binaryValue, unaryValue), copy, pop, swap,
// jmp, jmpz and nop make of them. The accumulator found at the lid is the
// one unknown value; it may only wait below the pushed words or come back.
// The walk ends at the first instruction it cannot carry out (a store, a
// call, an unknown load, anything that may fail, halt), and the shortcut
// takes the run there at once, with the words the walk left on the stack.
// Nothing is read or written on the way but the stack, so skipping is
// exact; the pushes need room, which the shortcut asks for (room).
//
// Shortcuts are found lazily, at the first zero read of each lid, and
// forgotten when the code or the variable table changes (invalidate, or
// another revision of the table).
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/model/variable_table.h"

class ZeroLoadShortcuts {
public:
    struct Shortcut {
        // The address the run goes on at.
        int32_t target = 0;
        // The walk pushed at stack depths below room: sp + room must not
        // exceed the stack's capacity.
        uint32_t room = 0;
        // Words left above sp: 0 leaves the registers as they were; else
        // the accumulator goes to stack[sp], then the first depth - 1 words
        // of values, from first on, and the last one is the accumulator.
        uint32_t depth = 0;
        uint32_t first = 0;
    };

    void invalidate() { stale = true; }

    // The shortcut of the lid at the address, which must be a lid; null
    // when the walk ends too soon to save anything. The code and the table
    // are those the program runs.
    const Shortcut* find(const std::vector<int32_t>& code, const VariableTable& table,
                         int32_t address) {
        if (stale || table.getRevision() != revision) reset(code.size(), table);
        int32_t& entry = entries[static_cast<size_t>(address)];
        if (entry == unknown) entry = walk(code, table.reads(), address);
        return entry >= 0 ? &shortcuts[static_cast<size_t>(entry)] : nullptr;
    }

    const int32_t* values() const { return knownValues.data(); }

private:
    static constexpr int32_t none = -1;
    static constexpr int32_t unknown = -2;

    void reset(size_t codeSize, const VariableTable& table);
    // Finds the shortcut of the lid at the address and answers its index,
    // or none.
    int32_t walk(const std::vector<int32_t>& code, const CellRead* reads, int32_t address);

    bool stale = true;
    uint64_t revision = 0;
    uint32_t cellCount = 0;
    // Per code address: an index into shortcuts, none, or not yet known.
    std::vector<int32_t> entries;
    std::vector<Shortcut> shortcuts;
    std::vector<int32_t> knownValues;
};
