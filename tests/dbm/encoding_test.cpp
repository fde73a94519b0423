// Encoded zones: the exact words of the format, the choice between the
// forms, and encode-then-decode for every encoder option.

#include "dbm/encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/bit_table.h"
#include "base/data_allocator.h"
#include "dbm/encoded_compare.h"
#include "dbm/encoded_dbm.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/minimal_graph.h"
#include "encoder_runs.h"
#include "zone_oracle.h"

namespace {

using namespace dbmtest;
using dbm::lessEqual;
using dbm::lessThan;
using dbm::rawInfinity;
using dbm::rawLeZero;
using Words = std::vector<uint32_t>;
namespace mx = dbm::matrix;
namespace enc = dbm::encoded;

// Packs two values as 16-bit two's complement, low in bits 0–15 and high in bits 16–31; e.g.
// halves(1, 5) is 0x00050001 and halves(-1, 0) is 0x0000ffff.
uint32_t halves(int32_t low, int32_t high) {
    return static_cast<uint16_t>(low) | uint32_t{static_cast<uint16_t>(high)} << 16;
}

// A zone built with the library's own closing, for dimensions the reference
// closure would take long on.
Matrix upperBounds(uint32_t n, std::initializer_list<std::pair<uint32_t, int32_t>> bounds) {
    Matrix m(n);
    for (auto [clock, value] : bounds) mx::restrictBound(m.data(), n, clock, 0, lessEqual(value));
    return m;
}

Words fullCopy16OfUnconstrained5() {
    // The 16-bit counterpart of fullCopyOfUnconstrained5: the header 5 with 0x10000 set, then the
    // same 20 entries two to a word, four of 1 and sixteen of 32766 where the 32-bit form holds
    // rawInfinity.
    Words w{0x10005, halves(1, 1), halves(1, 1)};
    w.insert(w.end(), 8, halves(32766, 32766));
    return w;
}

Words fullCopyOfUnconstrained5() {
    // The header is the dimension alone, then one word for each of the 20 off-diagonal entries of
    // the 5×5 matrix: four of 1 and sixteen of rawInfinity.
    Words w{5, 1, 1, 1, 1};
    w.insert(w.end(), 16, static_cast<uint32_t>(rawInfinity));
    return w;
}

TEST(Encoding, WordsOfTheFormats) {
    const Matrix diagonal3 =
        zoneOf(3, {{1, 0, lessEqual(5)}, {1, 2, lessEqual(0)}, {2, 1, lessEqual(0)}});
    const Matrix x1Le3 = zoneOf(6, {{1, 0, lessEqual(3)}});
    const Matrix twoBounds = zoneOf(6, {{2, 0, lessEqual(4)}, {3, 0, lessEqual(5)}});
    // A bound of 20000 is past the 16-bit limit, so even kFull16 gets the 32-bit two-clock form:
    // the header 2 and two full words.
    const Matrix lateClock = zoneOf(2, {{0, 1, lessEqual(-20000)}});
    struct Case {
        const char* name;
        Matrix zone;
        EncoderOption option;
        Words words;
    };
    const Case cases[] = {
        {"dimension 1", Matrix(1), kMinimal, {1}},
        {"dimension 1, marked graph", Matrix(1), kMarked, {0x60001}},
        {"dimension 2 unconstrained", Matrix(2), kFull, {0x60002}},
        {"dimension 2 unconstrained, marked graph", Matrix(2), kMarked, {0x60002}},
        // Two clocks take 16 bits whenever they fit, even when not asked.
        {"dimension 2, x1 <= 2", zoneOf(2, {{1, 0, lessEqual(2)}}), kFull, {0x10002, halves(1, 5)}},
        {"dimension 2, x1 >= 20000",
         lateClock,
         kFull16,
         {2, static_cast<uint32_t>(lessEqual(-20000)), static_cast<uint32_t>(rawInfinity)}},
        {"dimension 5 unconstrained, minimal", Matrix(5), kMinimal, {0x60005}},
        {"dimension 5 unconstrained, full copy", Matrix(5), kFull, fullCopyOfUnconstrained5()},
        {"dimension 5 unconstrained, 16-bit", Matrix(5), kFull16, fullCopy16OfUnconstrained5()},
        // Sizes 7, 5, 5: the bit matrix wins the tie with the couples.
        {"x1 = x2 <= 5", diagonal3, kMinimal, {0x00c40003, 11, 1, 1, 0x000000a8}},
        // Sizes 4, 4, 4: the full copy wins.
        {"x1 = x2 <= 5, 16-bit",
         diagonal3,
         kMinimal16,
         {0x10003, halves(1, 1), halves(11, 1), halves(11, 1)}},
        {"six clocks, x1 <= 3", x1Le3, kMinimal, {0x00460006, 7, 0x00000001}},
        {"six clocks, x1 <= 3, 16-bit", x1Le3, kMinimal16, {0x00470006, 0x00000007, 0x00000001}},
        {"six clocks, x2 <= 4, x3 <= 5", twoBounds, kMinimal, {0x00860006, 9, 11, 0x00000302}},
        {"17 clocks: 8-bit indices",
         upperBounds(17, {{1, 3}, {2, 4}}),
         kMinimal,
         {0x008e0011, 7, 9, 0x00020001}},
        {"257 clocks: 16-bit indices, one couple a word",
         upperBounds(257, {{1, 3}, {2, 4}}),
         kMinimal,
         {0x00960101, 7, 9, 0x00000001, 0x00000002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // words() drops no more than the zero reserved words, so a block allocated longer than the
        // encoding also fails the comparison.
        EXPECT_EQ(encodeWith(c.zone, c.option).words(), c.words);
    }
}

// A graph of count entries marked by hand in rows 1 and up of a zone where
// every clock is 0, so that every bound is finite.
EncodedBlock handMarkedGraph(uint32_t count) {
    const uint32_t n = 40;
    Matrix zero(n);
    // Bounding every clock by <= 0 against clock 0 makes all clocks equal 0.
    for (uint32_t j = 1; j < n; ++j) mx::restrictBound(zero.data(), n, j, 0, lessEqual(0));
    std::vector<uint32_t> bits(mx::minimalGraphWords(n), 0);
    // Sets the bits n through n + count - 1, past the first n bits, which belong to row 0; a count
    // of 1024 reaches bit 1063.
    for (uint32_t k = n; k < n + count; ++k) base::setBit(bits.data(), k);
    // With no reserved words and no 16-bit bounds, the header is the block's first word.
    return encodeGraph(zero, bits, count, false);
}

TEST(Encoding, CountWordFrom1024Constraints) {
    const EncodedBlock inlineCount = handMarkedGraph(1023);
    // The count 1023 fits in the header: shifted left 22, beside 0x40000 and the dimension 40.
    EXPECT_EQ(inlineCount.encoding()[0], 1023u << 22 | 0x40000 | 40);
    // encodedWords reads the size back from the words alone, and it must match the allocation
    // exactly.
    EXPECT_EQ(mx::encodedWords(inlineCount.encoding()), inlineCount.block.size());

    const EncodedBlock countWord = handMarkedGraph(1024);
    // 1024 << 22 is 2^32, past a 32-bit word, so 0x200000 takes the count's place and the count
    // moves to word 1.
    EXPECT_EQ(countWord.encoding()[0], 0x200000u | 0x40000 | 40);
    EXPECT_EQ(countWord.encoding()[1], 1024u);
    EXPECT_EQ(mx::encodedWords(countWord.encoding()), countWord.block.size());
    // The header, the count word, one word per constraint, then the bit graph of
    // minimalGraphWords(40) words.
    EXPECT_EQ(countWord.block.size(), 2 + 1024 + mx::minimalGraphWords(40));
}

// 16-bit bounds need the OR of all magnitudes to stay at most 32765.
TEST(Encoding, SixteenBitLimit) {
    struct Case {
        const char* name;
        Matrix zone;
        bool sixteenBit;
    };
    const Case cases[] = {
        {"raw 32765", zoneOf(3, {{1, 0, lessEqual(16382)}}), true},
        {"raw 32766", zoneOf(3, {{1, 0, lessThan(16383)}}), false},
        {"0x3fff | 0x4001", zoneOf(3, {{1, 0, lessEqual(8191)}, {2, 0, lessEqual(8192)}}), false},
        {"two clocks, raw 32765", zoneOf(2, {{1, 0, lessEqual(16382)}}), true},
        {"two clocks, raw 32766", zoneOf(2, {{1, 0, lessThan(16383)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the header's flag is read, so the two-clock cases check the same limit for a form
        // that takes 16 bits unasked.
        EXPECT_EQ(enc::has16BitBounds(encodeWith(c.zone, kFull16).encoding()[0]), c.sixteenBit);
    }
}

TEST(Encoding, Kinds) {
    const std::pair<uint32_t, uint32_t> kinds[] = {
        {1, 0},       {0, 1},        {0x50003, 5},  {0x10003, 4},  {0x20003, 7},
        {0x30003, 7}, {0x440003, 2}, {0x450003, 5}, {0x460003, 3}, {0x470003, 6},
    };
    for (auto [header, kind] : kinds) {
        // Prints the failing header in hex.
        EXPECT_EQ(mx::encodedKind(&header), kind) << std::hex << header;
    }
}

// For every encoder option: the decoded zone is the encoded one, the size
// matches the allocation, the reserved words are untouched, and 16-bit
// bounds are used exactly when asked for and fitting.
TEST(Encoding, RoundTripsForEveryOption) {
    const uint32_t reserved = 3;
    // The constants spread the bound sizes around the 16-bit limit of 32765.
    for (int32_t constant : {3, 5000, 100000}) {
        ZoneSource source(11, constant);
        for (uint32_t n = 1; n <= 8; ++n) {
            for (int sample = 0; sample < 12; ++sample) {
                // ZoneSource is not asked for dimension 1; the one-clock zone is Matrix(1).
                const Matrix zone = n == 1 ? Matrix(1) : source.zone(n);
                // The flag is expected exactly when the library's own magnitude mask stays within
                // 32765, the rule SixteenBitLimit checks.
                const bool fits16 = mx::boundMagnitudeMask(zone.data(), n) <= 32765;
                for (const EncoderOption& option : kEncoderOptions) {
                    SCOPED_TRACE(testing::Message() << option.name << describe(zone));
                    const EncodedBlock run = encodeWith(zone, option, reserved);
                    const uint32_t* e = run.encoding();
                    // The encoder must ask once, for the final size, since a second request would
                    // replace the block.
                    ASSERT_EQ(run.allocations, 1u);
                    ASSERT_EQ(mx::encodedWords(e), run.block.size() - reserved);
                    for (uint32_t k = 0; k < reserved; ++k) ASSERT_EQ(run.block[k], kUnwritten);
                    // Dimensions 1 and 2 are skipped because two clocks take 16 bits even when not
                    // asked, and a one-word encoding holds no bounds to flag.
                    if (n >= 3 && mx::encodedWords(e) > 1) {
                        EXPECT_EQ(enc::has16BitBounds(e[0]), option.try16 && fits16);
                    }

                    // The extra entry, filled with a marker, catches a decode that writes past n *
                    // n entries.
                    std::vector<dbm::raw_bound_t> decoded(n * n + 1, 0x5a5a5a5a);
                    ASSERT_EQ(mx::decode(decoded.data(), e), n);
                    EXPECT_EQ(decoded.back(), 0x5a5a5a5a);
                    decoded.pop_back();
                    ASSERT_EQ(decoded, zone.d);

                    EXPECT_TRUE(mx::equalsEncoded(zone.data(), n, e));
                    std::vector<uint32_t> bits(mx::minimalGraphWords(n));
                    uint32_t count = mx::markMinimalGraph(zone.data(), n, bits.data());
                    EXPECT_TRUE(mx::equalsEncodedMarked(zone.data(), n, bits.data(), count, e));
                    Matrix scratch(n);
                    // The test expects Equal when given a scratch matrix and only Subset with
                    // nullptr.
                    EXPECT_EQ(mx::compareWithEncoded(zone.data(), n, e, scratch.data()),
                              dbm::Equal);
                    EXPECT_EQ(mx::compareWithEncoded(zone.data(), n, e, nullptr), dbm::Subset);

                    std::vector<uint32_t> expectedBits(mx::minimalGraphWords(n));
                    const uint32_t expectedCount =
                        mx::markMinimalGraph(zone.data(), n, expectedBits.data());
                    // The graph must come out as markMinimalGraph's bits and count whether target
                    // starts empty or already holds the zone, and target must end equal to the
                    // zone.
                    for (bool alreadyDecoded : {false, true}) {
                        Matrix target = alreadyDecoded ? zone : Matrix(n);
                        // All ones at the start, so a bit the decoder fails to clear shows up.
                        std::vector<uint32_t> graph(mx::minimalGraphWords(n), 0xffffffff);
                        EXPECT_EQ(
                            mx::decodeMinimalGraph(graph.data(), e, alreadyDecoded, target.data()),
                            expectedCount);
                        EXPECT_EQ(graph, expectedBits);
                        EXPECT_EQ(target, zone);
                    }
                }
            }
        }
    }
}

// The state stores encode into their pooled allocator, reserve a header of
// their own and free the block with the encoding's size.
TEST(Encoding, IntoThePooledAllocator) {
    base::DataAllocator pool;
    const Matrix zone = zoneOf(4, {{1, 0, lessEqual(7)}, {2, 3, lessThan(-1)}});
    for (bool minimal : {false, true}) {
        // The last argument reserves 2 words ahead of the encoding, so the size of the whole block
        // is 2 plus encodedWords of the words after them.
        uint32_t* block = mx::encode(zone.data(), 4, minimal, true, &pool,
                                     base::dataAllocatorAllocate, base::dataAllocatorFree, 2);
        ASSERT_TRUE(pool.owns(block, 2 + mx::encodedWords(block + 2)));
        EXPECT_TRUE(mx::equalsEncoded(zone.data(), 4, block + 2));
        // The free must be given the same 2 + encodedWords size that the pool's block holds.
        base::dataAllocatorFree(block, 2 + mx::encodedWords(block + 2), &pool);
        EXPECT_FALSE(pool.owns(block, 2 + mx::encodedWords(block + 2)));
    }
}

// A dimension-0 zone has no entries: decoding its header writes none.
TEST(Encoding, DimensionZeroHeaderWritesNothing) {
    const uint32_t header = 0;
    // 77 marks the one entry, so any write by decode shows.
    dbm::raw_bound_t untouched = 77;
    EXPECT_EQ(mx::decode(&untouched, &header), 0u);
    EXPECT_EQ(untouched, 77);
}

}  // namespace
