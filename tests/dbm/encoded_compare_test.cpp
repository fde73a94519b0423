// Comparing zones with stored encodings: the answers agree with comparing
// the decoded zone, whether or not the encoding has to be decoded. A corrupt
// encoding ends the process.

#include "dbm/encoded_compare.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/version.h"
#include "dbm/encoding.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "dbm/minimal_graph.h"
#include "encoder_runs.h"
#include "zone_oracle.h"

namespace {

using namespace dbmtest;
using dbm::lessEqual;
using dbm::relation_t;
namespace mx = dbm::matrix;

TEST(EncodedCompare, WithAndWithoutScratch) {
    // One bound, x1 <= 3, on a dimension-6 zone, stored as a minimal graph.
    const Matrix stored = zoneOf(6, {{1, 0, lessEqual(3)}});
    const EncodedBlock run = encodeWith(stored, kMinimal);
    struct Case {
        const char* name;
        Matrix zone;
        relation_t withScratch;
        relation_t withoutScratch;
    };
    // With scratch space the relation is exact. Without it, the answer only tells whether the zone
    // lies within the stored one, Subset or Different, so Equal reads as Subset and Superset as
    // Different.
    const Case cases[] = {
        {"the same zone", stored, dbm::Equal, dbm::Subset},
        {"x1 <= 2", zoneOf(6, {{1, 0, lessEqual(2)}}), dbm::Subset, dbm::Subset},
        {"x1 <= 4", zoneOf(6, {{1, 0, lessEqual(4)}}), dbm::Superset, dbm::Different},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix scratch(6);
        EXPECT_EQ(mx::compareWithEncoded(c.zone.data(), 6, run.encoding(), scratch.data()),
                  c.withScratch);
        EXPECT_EQ(mx::compareWithEncoded(c.zone.data(), 6, run.encoding(), nullptr),
                  c.withoutScratch);
        EXPECT_EQ(mx::equalsEncoded(c.zone.data(), 6, run.encoding()), c.withScratch == dbm::Equal);
    }
}

// The dimension-1 zone's headers, and encodings of another dimension.
TEST(EncodedCompare, HeadersAlone) {
    const uint32_t one = 1, graphOne = 0x60001;
    // A dimension-1 zone is its single entry: rawLeZero matches both encodings, while rawEmptyMark
    // in its place matches neither.
    const dbm::raw_bound_t zone1 = dbm::rawLeZero, empty1 = dbm::rawEmptyMark;
    const Matrix zone2(2);
    Matrix scratch(2);
    for (const uint32_t* e : {&one, &graphOne}) {
        SCOPED_TRACE(*e);
        EXPECT_EQ(mx::compareWithEncoded(&zone1, 1, e, scratch.data()), dbm::Equal);
        EXPECT_EQ(mx::compareWithEncoded(&zone1, 1, e, nullptr), dbm::Subset);
        EXPECT_EQ(mx::compareWithEncoded(&empty1, 1, e, scratch.data()), dbm::Different);
        // A zone of another dimension gives Different and false in every call.
        EXPECT_EQ(mx::compareWithEncoded(zone2.data(), 2, e, scratch.data()), dbm::Different);
        EXPECT_TRUE(mx::equalsEncoded(&zone1, 1, e));
        EXPECT_FALSE(mx::equalsEncoded(&empty1, 1, e));
        EXPECT_FALSE(mx::equalsEncoded(zone2.data(), 2, e));
    }
    // The same holds the other way, a dimension-3 encoding against a dimension-2 zone, and for the
    // decoding equality too.
    const EncodedBlock three = encodeWith(Matrix(3), kMinimal);
    EXPECT_EQ(mx::compareWithEncoded(zone2.data(), 2, three.encoding(), scratch.data()),
              dbm::Different);
    EXPECT_FALSE(mx::equalsEncodedDecoding(zone2.data(), 2, three.encoding(), scratch.data()));
}

// Zones d against encodings of zones e, related in every way: equal, d
// within e, e within d, neither.
TEST(EncodedCompare, AgreesWithTheDecodedZone) {
    // A fixed seed, so the samples repeat from run to run.
    ZoneSource source(23, 4);
    for (uint32_t n = 2; n <= 6; ++n) {
        for (int sample = 0; sample < 30; ++sample) {
            const Matrix e = source.zone(n);
            Matrix d = e;
            // Sample 0 keeps d equal to e. Sample 1 narrows d by a constraint, falling back to e
            // when restrictBound returns false, so d lies within e. Sample 2 widens d by a hull,
            // so e lies within d. Sample 3 draws an unrelated zone.
            switch (sample % 4) {
                case 1: {
                    const dbm::clock_constraint_t c = source.constraint(n);
                    if (!mx::restrictBound(d.data(), n, c.i, c.j, c.bound)) d = e;
                    break;
                }
                case 2:
                    mx::hullInto(d.data(), source.zone(n).data(), n);
                    break;
                case 3:
                    d = source.zone(n);
                    break;
            }
            const relation_t expected = mx::compare(d.data(), e.data(), n);
            Matrix hull = d;
            mx::hullInto(hull.data(), e.data(), n);
            for (const EncoderOption& option : kEncoderOptions) {
                SCOPED_TRACE(testing::Message()
                             << option.name << ", d" << describe(d) << ", e" << describe(e));
                const EncodedBlock run = encodeWith(e, option);
                const uint32_t* stored = run.encoding();
                // Encodings whose header is not a minimal graph are full copies.
                const bool fullCopy = !dbm::encoded::isMinimalGraph(stored[0]);
                Matrix scratch(n);
                EXPECT_EQ(mx::compareWithEncoded(d.data(), n, stored, scratch.data()), expected);
                // Equal carries the Subset bit, so without scratch both Equal and Subset read as
                // Subset.
                EXPECT_EQ(mx::compareWithEncoded(d.data(), n, stored, nullptr),
                          expected & dbm::Subset ? dbm::Subset : dbm::Different);
                // The loose comparison cannot tell Equal from Subset against a minimal graph, but
                // can against a full copy.
                const relation_t loose =
                    expected == dbm::Equal && !fullCopy ? dbm::Subset : expected;
                EXPECT_EQ(mx::compareWithEncodedLoose(d.data(), n, stored, scratch.data()), loose);
                // Without decoding: right where it answers, and always for full copies.
                const std::optional<relation_t> exactAnswer =
                    mx::relateWithoutDecoding(d.data(), n, stored, false);
                if (exactAnswer) EXPECT_EQ(*exactAnswer, expected);
                if (const auto looseAnswer = mx::relateWithoutDecoding(d.data(), n, stored, true)) {
                    EXPECT_EQ(*looseAnswer, loose);
                }
                const std::optional<bool> same = mx::equalsWithoutDecoding(d.data(), n, stored);
                if (same) EXPECT_EQ(*same, d == e);
                // For full copies both shortcuts must give an answer.
                EXPECT_TRUE(!fullCopy || (exactAnswer && same));
                EXPECT_EQ(mx::equalsEncoded(d.data(), n, stored), d == e);
                EXPECT_EQ(mx::equalsEncodedDecoding(d.data(), n, stored, scratch.data()), d == e);
                std::vector<uint32_t> bits(mx::minimalGraphWords(n));
                // The count goes with the marked bits into equalsEncodedMarked.
                uint32_t count = mx::markMinimalGraph(d.data(), n, bits.data());
                EXPECT_EQ(mx::equalsEncodedMarked(d.data(), n, bits.data(), count, stored), d == e);
                Matrix joined = d;
                // Joining d with the stored e must give the hull of the two matrices.
                mx::hullWithEncoded(joined.data(), n, stored, scratch.data());
                EXPECT_EQ(joined, hull);
            }
        }
    }
}

// equalsEncodedMarked leaves the graph as encodeMarkedGraph takes it.
TEST(EncodedCompare, MarkedGraphIsReducedInPlace) {
    const Matrix zone =
        zoneOf(3, {{1, 0, lessEqual(5)}, {1, 2, lessEqual(0)}, {2, 1, lessEqual(0)}});
    const EncodedBlock run = encodeWith(zone, kMinimal);
    std::vector<uint32_t> bits(1);
    uint32_t count = mx::markMinimalGraph(zone.data(), 3, bits.data());
    // Four edges are marked here; after the matching comparison count is 3 and bits is rewritten,
    // so the call changes both in place.
    ASSERT_EQ(count, 4u);
    EXPECT_TRUE(mx::equalsEncodedMarked(zone.data(), 3, bits.data(), count, run.encoding()));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(bits[0], 0xa8u);
}

TEST(EncodedDeathTest, CorruptFormatEndsTheProcess) {
    // Fatal messages begin with the product name and version, each entry point names its own
    // purpose, and the process exits with code 2.
    const std::string prefix =
        std::string("^") + base::productName + " " + base::versionText + " fatal error: ";
    Matrix zone(3);
    Matrix scratch(3);
    // Both headers are rejected by all three calls, each with its own message.
    for (uint32_t header : {0x20003u, 0x30003u}) {
        const uint32_t corrupt[8] = {header};
        SCOPED_TRACE(header);
        EXPECT_EXIT(mx::decode(scratch.data(), corrupt), testing::ExitedWithCode(2),
                    prefix + "invalid encoded DBM to read\n$");
        EXPECT_EXIT(mx::compareWithEncoded(zone.data(), 3, corrupt, nullptr),
                    testing::ExitedWithCode(2),
                    prefix + "invalid encoded DBM to compute relation with\n$");
        EXPECT_EXIT(mx::equalsEncoded(zone.data(), 3, corrupt), testing::ExitedWithCode(2),
                    prefix + "invalid encoded DBM to compare with\n$");
    }
}

}  // namespace
