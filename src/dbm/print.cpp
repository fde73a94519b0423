/*
 * Renders bounds, constraints, matrices, matrix lists, matrix diffs and federations as text on a
 * std::ostream, every FILE overload at the end forwarding to its stream counterpart through
 * base::io::printToFile. All bound output goes through printRawBound, which writes < or <= and
 * then printBoundValue. printMatrixWithClosure closes a scratch copy and prints it as a diff
 * against the input, so the starred entries are those the closure changed.
 */
#include "dbm/print.h"

#include "base/file_stream_buffer.h"
#include "base/scratch_array.h"
#include "dbm/bound_out_of_range.h"
#include "dbm/dbm.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/fed.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/detail/matrix_rows.h"

namespace dbm {

namespace {

using matrix::row;

// The rows of a, each entry marked with "*" where b differs, entries
// separated by tabs; each row ended, or (newlineAfter false) preceded, by a
// newline.
void printMarkedRows(std::ostream& out, const raw_bound_t* a, const raw_bound_t* b, uint32_t n,
                     bool newlineAfter) {
    for (uint32_t i = 0; i < n; ++i) {
        // With newlineAfter false each row is preceded by a newline, so in printMatrixDiff the
        // second block follows an empty line and needs a final newline of its own.
        if (!newlineAfter) out << '\n';
        for (uint32_t j = 0; j < n; ++j) {
            if (j > 0) out << '\t';
            printRawBound(out, row(a, n, i)[j]);
            if (row(a, n, i)[j] != row(b, n, i)[j]) out << '*';
        }
        if (newlineAfter) out << '\n';
    }
}

template <typename Value, typename PrintOne>
std::ostream& printList(std::ostream& out, const Value* values, uint32_t n, PrintOne printOne) {
    out << '[';
    for (uint32_t k = 0; k < n; ++k) {
        if (k > 0) out << ' ';
        printOne(out, values[k]);
    }
    return out << ']';
}

}  // namespace

std::ostream& printBoundValue(std::ostream& out, int32_t value) {
    // The two infinities are named; any value beyond them in magnitude prints as illegal instead
    // of a number.
    if (value == infinityValue) return out << "INF";
    if (value == -infinityValue) return out << "-INF";
    if (value > infinityValue || value < -infinityValue) return out << "illegal";
    // In hex or octal mode the value goes out as unsigned, so a negative one shows its 32-bit
    // two's complement, -1 as ffffffff in hex.
    if ((out.flags() & std::ios_base::basefield) & (std::ios_base::hex | std::ios_base::oct)) {
        return out << static_cast<uint32_t>(value);
    }
    return out << value;
}

std::ostream& printRawBound(std::ostream& out, raw_bound_t b) {
    out << (isStrict(b) ? "<" : "<=");
    return printBoundValue(out, boundValue(b));
}

std::ostream& printBoundValues(std::ostream& out, const int32_t* values, uint32_t n) {
    return printList(out, values, n, [](std::ostream& o, int32_t v) { printBoundValue(o, v); });
}

std::ostream& printRawBounds(std::ostream& out, const raw_bound_t* bounds, uint32_t n) {
    return printList(out, bounds, n, [](std::ostream& o, raw_bound_t b) { printRawBound(o, b); });
}

std::ostream& printConstraint(std::ostream& out, const clock_constraint_t& c) {
    // Prints x1-x2<=3; printConstraints below writes the same constraint as (1)-(2)<=3.
    out << 'x' << c.i << "-x" << c.j;
    return printRawBound(out, c.bound);
}

std::ostream& printConstraints(std::ostream& out, const clock_constraint_t* constraints,
                               uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) {
        const clock_constraint_t& c = constraints[k];
        if (k > 0) out << ' ';
        out << '(' << c.i << ")-(" << c.j << ')';
        printRawBound(out, c.bound);
    }
    return out;
}

std::ostream& printMatrix(std::ostream& out, const raw_bound_t* m, uint32_t n) {
    if (m == nullptr) return out;
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) printRawBound(out, row(m, n, i)[j]) << '\t';
        // Every entry, the last included, is followed by a tab, and each row ends with a backslash
        // before its newline.
        out << "\\\n";
    }
    return out;
}

std::ostream& printMatrixList(std::ostream& out, const dbm_record_t* first, uint32_t n) {
    out << "{\n";
    for (const dbm_record_t* r = first; r != nullptr; r = r->nextRecord()) {
        // Each matrix after the first is preceded by an extra newline, leaving an empty line
        // between them; the walk stops at a null nextRecord.
        if (r != first) out << '\n';
        printMatrix(out, r->bounds(), n);
    }
    return out << "}\n";
}

std::ostream& printMatrixDiff(std::ostream& out, const raw_bound_t* a, const raw_bound_t* b,
                              uint32_t n) {
    out << "DBM diff " << n << 'x' << n << ":\n";
    printMarkedRows(out, a, b, n, true);
    printMarkedRows(out, b, a, n, false);
    return out << '\n';
}

std::ostream& printMatrixWithClosure(std::ostream& out, const raw_bound_t* m, uint32_t n) {
    base::ScratchArray<raw_bound_t, 256> closed(size_t{n} * n);
    copyDbmBounds(closed.data(), m, n);
    try {
        // Closing happens only on the copy, so m is never changed; emptiness is judged by a
        // diagonal entry below <=0 in the copy.
        matrix::tightenAll(closed.data(), n);
        if (matrix::hasNegativeCycle(closed.data(), n)) out << "Warning: empty DBM! ";
    } catch (const BoundOutOfRange&) {
        out << "Warning: closure out of range! ";
        // The copy then holds no zone, so it is reset to m and the diff shows no stars.
        copyDbmBounds(closed.data(), m, n);
    }
    return printMatrixDiff(out, m, closed.data(), n);
}

std::ostream& printZone(std::ostream& out, const dbm_t& zone) {
    return printMatrix(out, zone.matrix(), zone.getDimension());
}

std::ostream& printFederation(std::ostream& out, const fed_t& federation) {
    const uint32_t s = federation.size(), d = federation.getDimension();
    // Writes, for example, 2 DBMs 3x3 {; the singular DBM is used for zero and for one zone.
    out << s << (s <= 1 ? " DBM " : " DBMs ") << d << 'x' << d << " {\n";
    if (d != 1) {
        for (const dbm_t& zone : federation) {
            // Zones are told apart by address, so only the first one is printed without the
            // leading separator.
            if (&zone != &federation.firstZone()) out << ",\n";
            printZone(out, zone);
        }
    } else if (s != 0) {
        // With one clock there is nothing to show per zone, so a non-empty federation appears as
        // the single bound <=0.
        printRawBound(out, rawLeZero) << '\n';
    }
    return out << '}';
}

void printBoundValue(std::FILE* file, int32_t value) {
    // Each FILE overload hands printToFile a lambda that prints to the stream it receives,
    // capturing the arguments by reference.
    base::io::printToFile(file, [&](std::ostream& out) { printBoundValue(out, value); });
}

void printRawBound(std::FILE* file, raw_bound_t b) {
    base::io::printToFile(file, [&](std::ostream& out) { printRawBound(out, b); });
}

void printBoundValues(std::FILE* file, const int32_t* values, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printBoundValues(out, values, n); });
}

void printRawBounds(std::FILE* file, const raw_bound_t* bounds, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printRawBounds(out, bounds, n); });
}

void printConstraints(std::FILE* file, const clock_constraint_t* constraints, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printConstraints(out, constraints, n); });
}

void printMatrix(std::FILE* file, const raw_bound_t* m, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printMatrix(out, m, n); });
}

void printMatrixList(std::FILE* file, const dbm_record_t* first, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printMatrixList(out, first, n); });
}

void printMatrixDiff(std::FILE* file, const raw_bound_t* a, const raw_bound_t* b, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printMatrixDiff(out, a, b, n); });
}

void printMatrixWithClosure(std::FILE* file, const raw_bound_t* m, uint32_t n) {
    base::io::printToFile(file, [&](std::ostream& out) { printMatrixWithClosure(out, m, n); });
}

}  // namespace dbm
