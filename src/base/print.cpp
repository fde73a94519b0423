/*
 * Formats words, bit sets, integer and double arrays and byte counts for diagnostics. Each ostream
 * form writes straight into the stream and returns it. The unnamed-namespace helpers hold the
 * shared pieces: printArray builds the counted "(n)[ ... ]" arrays, and two marked helpers build
 * the paired forms. Each FILE* form wraps its ostream twin in a lambda that captures the arguments
 * by reference and passes it to io::printToFile, so both targets get the same text.
 */
#include "base/print.h"

#include "base/bit_table.h"
#include "base/file_stream_buffer.h"

namespace base {

namespace {

// Shared by printInts and printDoubles. Values print in the stream's current formatting, and n = 0
// gives "(0)[ ]".
template <typename Value>
std::ostream& printArray(std::ostream& out, const Value* values, uint32_t n) {
    out << '(' << n << ")[";
    for (uint32_t i = 0; i < n; ++i) out << ' ' << values[i];
    return out << " ]";
}

// Leaves the bracket open, because printIntsPair closes each line with " ]\n".
void printIntsMarked(std::ostream& out, const int32_t* a, const int32_t* b, uint32_t n) {
    out << '[';
    for (uint32_t i = 0; i < n; ++i) {
        out << ' ' << a[i];
        if (a[i] != b[i]) out << '*';
    }
}

// Ends with a newline, so the two calls in printBitWordsPair give two lines whose stars fall in
// the same columns.
void printBitWordsMarked(std::ostream& out, const uint32_t* a, const uint32_t* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (i > 0) out << ' ';
        printBitsMarked(out, a[i], b[i]);
    }
    out << '\n';
}

}  // namespace

std::ostream& printBits(std::ostream& out, uint32_t word) {
    // Bit 0 comes first, so the word 5 prints "101" followed by 29 zeros.
    for (int bit = 0; bit < 32; ++bit) out << ((word >> bit & 1u) ? '1' : '0');
    return out;
}

std::ostream& printBitsMarked(std::ostream& out, uint32_t a, uint32_t b) {
    for (int bit = 0; bit < 32; ++bit) {
        out << ((a >> bit & 1u) ? '1' : '0');
        // a ^ b has a 1 exactly where the two words differ.
        if ((a ^ b) >> bit & 1u) out << '*';
    }
    return out;
}

std::ostream& printBitWords(std::ostream& out, const uint32_t* words, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        if (i > 0) out << ' ';
        printBits(out, words[i]);
    }
    return out;
}

std::ostream& printBitWordsPair(std::ostream& out, const uint32_t* a, const uint32_t* b,
                                uint32_t n) {
    printBitWordsMarked(out, a, b, n);
    // The roles are swapped, so the second line shows b, starred at the same bits as the first.
    printBitWordsMarked(out, b, a, n);
    return out;
}

std::ostream& printBitSet(std::ostream& out, const uint32_t* bits, uint32_t nWords) {
    out << '(' << nWords << "){";
    for (uint32_t w = 0; w < nWords; ++w) {
        for (uint32_t bit = 0; bit < 32; ++bit) {
            // The element number is the bit's position across all the words: bit 3 of word 1
            // prints 35.
            if (bits[w] >> bit & 1u) out << ' ' << 32 * w + bit;
        }
    }
    return out << " }";
}

std::ostream& printInts(std::ostream& out, const int32_t* values, uint32_t n) {
    return printArray(out, values, n);
}

std::ostream& printDoubles(std::ostream& out, const double* values, uint32_t n) {
    return printArray(out, values, n);
}

std::ostream& printIntsPair(std::ostream& out, const int32_t* a, const int32_t* b, uint32_t n) {
    printIntsMarked(out, a, b, n);
    out << " ]\n";
    printIntsMarked(out, b, a, n);
    return out << " ]\n";
}

std::ostream& printBitMatrix(std::ostream& out, const uint32_t* bits, uint32_t n) {
    // 64-bit counters keep row * n + column from wrapping for large n.
    for (uint64_t row = 0; row < n; ++row) {
        for (uint64_t column = 0; column < n; ++column) {
            out << (testBit(bits, row * n + column) ? 1u : 0u) << ' ';
        }
        // std::endl flushes the stream after every row.
        out << std::endl;
    }
    return out;
}

std::ostream& printMemorySize(std::ostream& out, uint64_t bytes) {
    if (bytes < 1000) return out << bytes << 'B';
    static const char* const units[] = {"kB", "MB", "GB", "TB"};
    // Caps steps at 4 so that units[steps - 1] stays inside the table; above 999 TB the whole part
    // simply exceeds 999.
    constexpr unsigned lastUnit = 4;
    unsigned steps = 1;
    uint64_t whole = bytes >> 10;
    while (whole > 999 && steps < lastUnit) whole = bytes >> (10 * ++steps);
    // This is what lies below the whole part, counted in the next smaller unit. For 5000 bytes:
    // whole = 4, remainder = 5000 - 4096 = 904, and (904 + 50) / 100 = 9, giving "4.9kB". For 16
    // MiB the kB count is 16384, so one more step gives 16 with remainder 0, printed "16.0MB".
    const uint64_t remainder = (bytes - (whole << (10 * steps))) >> (10 * (steps - 1));
    return out << whole << '.' << (remainder + 50) / 100 << units[steps - 1];
}

void printBits(std::FILE* file, uint32_t word) {
    io::printToFile(file, [&](std::ostream& out) { printBits(out, word); });
}

void printBitsMarked(std::FILE* file, uint32_t a, uint32_t b) {
    io::printToFile(file, [&](std::ostream& out) { printBitsMarked(out, a, b); });
}

void printBitWords(std::FILE* file, const uint32_t* words, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printBitWords(out, words, n); });
}

void printBitWordsPair(std::FILE* file, const uint32_t* a, const uint32_t* b, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printBitWordsPair(out, a, b, n); });
}

void printBitSet(std::FILE* file, const uint32_t* bits, uint32_t nWords) {
    io::printToFile(file, [&](std::ostream& out) { printBitSet(out, bits, nWords); });
}

void printInts(std::FILE* file, const int32_t* values, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printInts(out, values, n); });
}

void printDoubles(std::FILE* file, const double* values, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printDoubles(out, values, n); });
}

void printIntsPair(std::FILE* file, const int32_t* a, const int32_t* b, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printIntsPair(out, a, b, n); });
}

void printBitMatrix(std::FILE* file, const uint32_t* bits, uint32_t n) {
    io::printToFile(file, [&](std::ostream& out) { printBitMatrix(out, bits, n); });
}

void printMemorySize(std::FILE* file, uint64_t bytes) {
    io::printToFile(file, [&](std::ostream& out) { printMemorySize(out, bytes); });
}

}  // namespace base
