// Cutting a zone by a subtracted zone: on the random samples, every point of
// the box lies in exactly one piece when it lies in the zone and not in the
// subtracted one, and in no piece otherwise; the pieces are closed, and a
// shared zone keeps its other holder's bounds. The order of the cuts reaches
// the federation order (pinned further in fed_subtract_test.cpp).

#include <gtest/gtest.h>

#include <vector>

#include "dbm/dbm.h"
#include "dbm/minimal_graph.h"
#include "dbm/detail/zone_cutter.h"
#include "fed_samples.h"
#include "zone_oracle.h"
#include "zone_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::ZoneCutter;

// The pieces of z minus b in the order of the federation list: each piece is
// pushed at the front, and the last one (z itself) ends first.
std::vector<Matrix> cut(const Matrix& z, const Matrix& b) {
    dbm_t zone = zoneFrom(z);
    const dbm_t holder = zone;  // the zone's record starts shared
    dbm::matrix::GraphBits graph(b.n);
    const uint32_t count = dbm::matrix::unmarkImpliedLowerBounds(
        b.data(), b.n, graph.data(), dbm::matrix::markMinimalGraph(b.data(), b.n, graph.data()));
    ZoneCutter cutter(zone, b.data(), graph.data(), count);
    std::vector<Matrix> pieces;
    dbm_t piece;
    ZoneCutter::Step step;
    while ((step = cutter.next(piece)) == ZoneCutter::Piece) {
        pieces.insert(pieces.begin(), matrixOf(piece));
    }
    if (step == ZoneCutter::Last) pieces.insert(pieces.begin(), matrixOf(zone));
    EXPECT_EQ(matrixOf(holder), z) << "the other holder's zone changed";
    return pieces;
}

// Zones to subtract from the sample's zone: the related one of the sample, the
// sample's random constraints alone, and the part of the zone within them
// (which cuts many pieces off).
std::vector<Matrix> subtracted(const Sample& s) {
    std::vector<Matrix> list = {s.other};
    Matrix within = s.raw;
    for (uint32_t k = 0; k < within.d.size(); ++k) within.d[k] = std::min(within.d[k], s.zone.d[k]);
    for (const Matrix& m : {s.raw, within}) {
        if (auto closed = referenceClosure(m)) list.push_back(*closed);
    }
    return list;
}

TEST(ZoneCutter, PiecesPartitionTheDifference) {
    forEachSample(41, [](const Sample& s) {
        for (const Matrix& b : subtracted(s)) {
            SCOPED_TRACE(describe(b));
            const std::vector<Matrix> pieces = cut(s.zone, b);
            for (const Matrix& p : pieces) {
                ASSERT_TRUE(isClosed(p)) << describe(p);
                ASSERT_FALSE(isEmptySet(p)) << describe(p);
            }
            forEachPoint(s.zone.n, kBox, [&](const Point& q) {
                const bool outside = holds(s.zone, q, kScale) && !holds(b, q, kScale);
                int inPieces = 0;
                for (const Matrix& p : pieces) inPieces += holds(p, q, kScale);
                ASSERT_EQ(inPieces, outside ? 1 : 0);
            });
        }
    });
}

TEST(ZoneCutter, UnboundedEntriesFirst) {
    using dbm::lessEqual;
    using dbm::lessThan;
    // An entry that Z leaves infinite scores lowest: x2 <= 4 is cut before
    // the deeper x1 <= 1, although it comes later in row-major order.
    const Matrix z = zoneOf(3, {{1, 0, lessEqual(6)}});
    const Matrix b = zoneOf(3, {{1, 0, lessEqual(1)}, {2, 0, lessEqual(4)}});
    const std::vector<Matrix> expected = {
        zoneOf(3, {{1, 0, lessEqual(6)}, {0, 1, lessThan(-1)}, {2, 0, lessEqual(4)}}),
        zoneOf(3, {{1, 0, lessEqual(6)}, {0, 2, lessThan(-4)}}),
    };
    EXPECT_EQ(cut(z, b), expected);
}

}  // namespace
