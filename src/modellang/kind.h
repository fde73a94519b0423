// The one numbering of expression and type node kinds of the model language.
//
// Expressions use 0-70 and 512-527, types 600-663; 14 (rate), 513 (constant /
// const) and 514 (subscript / array) belong to both. The groups at the end are
// runs of consecutive numbers and later stages test kinds by number, so the
// values are fixed: never renumber. Numbers not listed have no meaning; nothing
// makes them.
#pragma once

#include <cstdint>

namespace KESTO {

enum kind_t : int32_t {
    // Binary arithmetic and bit operations.
    PLUS = 0,
    MINUS = 1,
    MULT = 2,
    DIV = 3,
    MOD = 4,
    BIT_AND = 5,
    BIT_OR = 6,
    BIT_XOR = 7,
    BIT_LSHIFT = 8,
    BIT_RSHIFT = 9,
    AND = 10,
    OR = 11,
    MIN = 12,
    MAX = 13,
    RATE = 14,  // derivative x'; also the type of a rate expression

    // Comparisons.
    LT = 20,
    LE = 21,
    EQ = 22,
    NEQ = 23,
    GE = 24,
    GT = 25,

    NOT = 30,
    FORALL = 31,
    EXISTS = 32,

    // Assignments.
    ASSIGN = 40,
    ASSPLUS = 41,
    ASSMINUS = 42,
    ASSDIV = 43,
    ASSMOD = 44,
    ASSMULT = 45,
    ASSAND = 46,
    ASSOR = 47,
    ASSXOR = 48,
    ASSLSHIFT = 49,
    ASSRSHIFT = 50,

    // Properties.
    EF = 60,           // E<>
    EG = 61,           // E[]
    AF = 62,           // A<>
    AG = 63,           // A[]
    LEADSTO = 64,      // -->
    A_UNTIL = 65,      // A[p U q]
    A_WEAKUNTIL = 66,  // A[p W q]
    CONTROL = 70,      // no precedence, no printed form

    IDENTIFIER = 512,
    CONSTANT = 513,
    ARRAY = 514,  // subscript a[i]; also the array type
    POSTINCREMENT = 515,
    PREINCREMENT = 516,
    POSTDECREMENT = 517,
    PREDECREMENT = 518,
    UNARY_MINUS = 519,
    LIST = 520,
    DOT = 521,
    INLINEIF = 522,
    COMMA = 523,
    SYNC = 525,
    DEADLOCK = 526,
    FUNCALL = 527,

    // Types.
    CONST = 513,  // prefix
    UNKNOWN = 600,
    VOID_TYPE = 601,
    CLOCK = 602,
    INT = 603,
    BOOL = 604,
    SCALAR = 605,
    LOCATION = 606,
    CHANNEL = 607,
    COST = 608,
    INVARIANT = 609,
    INVARIANT_WR = 610,  // invariant with rate expressions
    GUARD = 611,
    DIFF = 612,
    CONSTRAINT = 613,
    FORMULA = 614,
    RANGE = 650,
    LABEL = 651,
    RECORD = 652,
    REF = 654,
    URGENT = 655,     // prefix
    COMMITTED = 656,  // prefix
    BROADCAST = 657,  // prefix
    TYPEDEF = 658,
    PROCESS = 659,
    PROCESSSET = 660,
    INSTANCE = 661,
    META = 662,  // prefix
    FUNCTION = 663,
};

// The groups of kinds that later stages treat alike.

// + - * / % & | ^ << >> && || <? >?: two integer operands.
constexpr bool isBinaryArithmetic(int32_t kind) {
    return kind >= PLUS && kind <= MAX;
}

// < <= == != >= >
constexpr bool isComparison(int32_t kind) {
    return kind >= LT && kind <= GT;
}

// forall and exists: a bound symbol and a body.
constexpr bool isQuantifier(int32_t kind) {
    return kind == FORALL || kind == EXISTS;
}

// = and every compound assignment.
constexpr bool isAssignment(int32_t kind) {
    return kind >= ASSIGN && kind <= ASSRSHIFT;
}

// += -= /= %= *= &= |= ^= <<= >>=
constexpr bool isCompoundAssignment(int32_t kind) {
    return kind >= ASSPLUS && kind <= ASSRSHIFT;
}

// E<> E[] A<> A[]: one formula.
constexpr bool isPathQuantifier(int32_t kind) {
    return kind >= EF && kind <= AG;
}

// --> A[p U q] A[p W q]: two formulas.
constexpr bool isBinaryTemporal(int32_t kind) {
    return kind >= LEADSTO && kind <= A_WEAKUNTIL;
}

// The kinds at the root of a property.
constexpr bool isProperty(int32_t kind) {
    return isPathQuantifier(kind) || isBinaryTemporal(kind) || kind == CONTROL;
}

// x++ ++x x-- --x
constexpr bool isIncrementOrDecrement(int32_t kind) {
    return kind >= POSTINCREMENT && kind <= PREDECREMENT;
}

// The types without sub-types (unknown, void, clock, int, ... formula).
constexpr bool isPrimitiveType(int32_t kind) {
    return kind >= UNKNOWN && kind <= FORMULA;
}

// Synchronisation directions (the value of a SYNC node).
enum sync_direction_t : int32_t { SYNC_RECEIVE = 0, SYNC_SEND = 1 };

}  // namespace KESTO
