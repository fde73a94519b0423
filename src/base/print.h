#pragma once
// Diagnostic printers of words, bit sets, arrays and memory sizes. Each
// prints to an std::ostream and returns it, numbers in the stream's current
// settings; each has a twin that prints to a FILE* (and flushes it).
//
//   printBits          32 characters 0/1, bit 0 first
//   printBitsMarked    the bits of a, each followed by "*" where b differs
//   printBitWords      the n words as printBits, separated by one blank
//   printBitWordsPair  a line of a marked against b, a line of b against a
//   printBitSet        "(nWords){ e1 e2 ... }" with the set elements
//   printInts          "(n)[ v1 v2 ... ]"; printDoubles the same
//   printIntsPair      "[ a0 a1* ... ]\n[ b0 b1* ... ]\n", "*" where a, b differ
//   printBitMatrix     n lines of n entries "0 "/"1 ", entry (r, c) being
//                      element r * n + c; every line is flushed
//   printMemorySize    bytes with a unit: "999B", "4.9kB", "16.0MB"

#include <cstdint>
#include <cstdio>
#include <ostream>

namespace base {

std::ostream& printBits(std::ostream& out, uint32_t word);
std::ostream& printBitsMarked(std::ostream& out, uint32_t a, uint32_t b);
std::ostream& printBitWords(std::ostream& out, const uint32_t* words, uint32_t n);
std::ostream& printBitWordsPair(std::ostream& out, const uint32_t* a, const uint32_t* b,
                                uint32_t n);
std::ostream& printBitSet(std::ostream& out, const uint32_t* bits, uint32_t nWords);
std::ostream& printInts(std::ostream& out, const int32_t* values, uint32_t n);
std::ostream& printDoubles(std::ostream& out, const double* values, uint32_t n);
std::ostream& printIntsPair(std::ostream& out, const int32_t* a, const int32_t* b, uint32_t n);
std::ostream& printBitMatrix(std::ostream& out, const uint32_t* bits, uint32_t n);

// Below 1000 bytes the number and "B". Otherwise the whole part w in the
// first unit (kB, MB, GB, TB: powers of 1024) that brings it to at most 999
// (TB also above that), a point, and (remainder in units of the next smaller
// unit + 50) / 100, which runs from 0 to 10: 1000 bytes print "0.10kB".
std::ostream& printMemorySize(std::ostream& out, uint64_t bytes);

void printBits(std::FILE* file, uint32_t word);
void printBitsMarked(std::FILE* file, uint32_t a, uint32_t b);
void printBitWords(std::FILE* file, const uint32_t* words, uint32_t n);
void printBitWordsPair(std::FILE* file, const uint32_t* a, const uint32_t* b, uint32_t n);
void printBitSet(std::FILE* file, const uint32_t* bits, uint32_t nWords);
void printInts(std::FILE* file, const int32_t* values, uint32_t n);
void printDoubles(std::FILE* file, const double* values, uint32_t n);
void printIntsPair(std::FILE* file, const int32_t* a, const int32_t* b, uint32_t n);
void printBitMatrix(std::FILE* file, const uint32_t* bits, uint32_t n);
void printMemorySize(std::FILE* file, uint64_t bytes);

}  // namespace base
