/*
 * Checks the text of the print helpers by running each one on a string stream, and checks the
 * FILE* overloads through a memory stream. Bit helpers put the lowest bit first. The pair printers
 * print both inputs and mark with * each place where they differ.
 */
#include "base/print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

template <typename Print>
std::string printed(Print print) {
    std::ostringstream out;
    print(out);
    return out.str();
}

TEST(Print, MemorySize) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0B"},
        {999, "999B"},
        {1000, "0.10kB"},  // one step leaves w = 0 and a remainder of 1000
        {5000, "4.9kB"},
        {1024000, "0.10MB"},  // w = 1000 after one step, so a second one
        {1048576, "1.0MB"},
        {16777216, "16.0MB"},
        {3ull << 30, "3.0GB"},
        {5ull << 40, "5.0TB"},
        {~0ull, "16777215.10TB"},  // beyond TB the whole part just grows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed([&](std::ostream& out) { base::printMemorySize(out, c.bytes); }), c.text);
    }
}

TEST(Print, WordsAndArrays) {
    const uint32_t set[2] = {0x21u, 0x1u};
    // 0x21 has bits 0 and 5; with two words, the second word's bit 0 is printed as 32.
    EXPECT_EQ(printed([&](auto& out) { base::printBitSet(out, set, 1); }), "(1){ 0 5 }");
    EXPECT_EQ(printed([&](auto& out) { base::printBitSet(out, set, 2); }), "(2){ 0 5 32 }");

    // Bit 0 comes first, so 0x80000005 shows bits 0 and 2 at the left and bit 31 at the right.
    EXPECT_EQ(printed([](auto& out) { base::printBits(out, 0x80000005u); }),
              "10100000000000000000000000000001");
    const uint32_t a[2] = {0x1u, 0x0u}, b[2] = {0x3u, 0x0u};
    const std::string zeros30(30, '0'), zeros32(32, '0');
    // Only bit 1 differs between 1 and 3, so both lines carry the * after their second digit.
    EXPECT_EQ(printed([&](auto& out) { base::printBitWordsPair(out, a, b, 2); }),
              "10*" + zeros30 + " " + zeros32 + "\n11*" + zeros30 + " " + zeros32 + "\n");

    const int32_t x[3] = {1, -2, 3}, y[3] = {1, 2, 3};
    EXPECT_EQ(printed([&](auto& out) { base::printInts(out, x, 3); }), "(3)[ 1 -2 3 ]");
    EXPECT_EQ(printed([&](auto& out) { base::printIntsPair(out, x, y, 3); }),
              "[ 1 -2* 3 ]\n[ 1 2* 3 ]\n");
    const double d[2] = {0.5, 2};
    EXPECT_EQ(printed([&](auto& out) { base::printDoubles(out, d, 2); }), "(2)[ 0.5 2 ]");
    EXPECT_EQ(printed([&](auto& out) { base::printInts(out, x, 0); }), "(0)[ ]");

    // Bits run row by row, so bit 5 is row 1, column 1.
    const uint32_t matrix[1] = {0x21u};  // entries (0,0) and (1,1) of a 4 x 4 matrix
    EXPECT_EQ(printed([&](auto& out) { base::printBitMatrix(out, matrix, 4); }),
              "1 0 0 0 \n0 1 0 0 \n0 0 0 0 \n0 0 0 0 \n");
}

TEST(Print, FileTwinWritesAndFlushes) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    ASSERT_NE(file, nullptr);
    base::printMemorySize(file, 5000);
    const uint32_t set[1] = {0x21u};
    base::printBitSet(file, set, 1);
    // open_memstream updates text and size only on a flush or close, so this shows that both calls
    // flush.
    EXPECT_EQ(std::string(text, size), "4.9kB(1){ 0 5 }");  // flushed without fclose
    std::fclose(file);
    std::free(text);
}

}  // namespace
