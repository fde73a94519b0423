// The minimal constraint graph goes to the client as a zone's text, so the
// exact entries it keeps are pinned here, and checked against its purpose:
// the kept entries alone give back the zone, and none of them can go.

#include "dbm/minimal_graph.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "zone_oracle.h"

namespace {

using namespace dbmtest;
using dbm::lessEqual;
using dbm::rawInfinity;
namespace mx = dbm::matrix;

uint32_t entry(uint32_t i, uint32_t j) {
    return i + (j << 16);
}

struct Graph {
    std::vector<uint32_t> bits;
    uint32_t count;
};

Graph graphOf(const Matrix& zone) {
    Graph g{std::vector<uint32_t>(mx::minimalGraphWords(zone.n), 0xffffffff), 0};
    g.count = mx::markMinimalGraph(zone.data(), zone.n, g.bits.data());
    return g;
}

std::vector<uint32_t> listed(const Graph& g, uint32_t n) {
    std::vector<uint32_t> out(g.count);
    mx::listMarkedConstraints(g.bits.data(), g.count, out.data(), n);
    return out;
}

TEST(MinimalGraph, KeptEntriesInRowMajorOrder) {
    struct Case {
        const char* name;
        Matrix zone;
        std::vector<uint32_t> kept;
        std::vector<uint32_t> keptWithoutImplied;
    };
    const Case cases[] = {
        {"one clock", Matrix(1), {}, {}},
        {"two clocks, unconstrained", Matrix(2), {entry(0, 1)}, {}},
        {"two clocks, x1 <= 2",
         zoneOf(2, {{1, 0, lessEqual(2)}}),
         {entry(0, 1), entry(1, 0)},
         {entry(1, 0)}},
        {"0 <= x1 <= 5, x2 = x1",
         zoneOf(3, {{1, 0, lessEqual(5)}, {1, 2, lessEqual(0)}, {2, 1, lessEqual(0)}}),
         {entry(0, 1), entry(1, 0), entry(1, 2), entry(2, 1)},
         {entry(1, 0), entry(1, 2), entry(2, 1)}},
        {"six clocks, x1 <= 3",
         zoneOf(6, {{1, 0, lessEqual(3)}}),
         {entry(0, 1), entry(0, 2), entry(0, 3), entry(0, 4), entry(0, 5), entry(1, 0)},
         {entry(1, 0)}},
        // The class {x1, x2, x3} keeps its cycle in ascending order and only
        // its leader's bounds; x4 >= 1 follows from x1 >= 0 and x4 >= x1 + 1.
        {"x1 = x2 = x3 <= 4, x4 >= x1 + 1",
         zoneOf(5, {{1, 0, lessEqual(4)},
                    {1, 2, lessEqual(0)},
                    {2, 1, lessEqual(0)},
                    {2, 3, lessEqual(0)},
                    {3, 2, lessEqual(0)},
                    {1, 4, lessEqual(-1)}}),
         {entry(0, 1), entry(1, 0), entry(1, 2), entry(1, 4), entry(2, 3), entry(3, 1)},
         {entry(1, 0), entry(1, 2), entry(1, 4), entry(2, 3), entry(3, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g = graphOf(c.zone);
        EXPECT_EQ(listed(g, c.zone.n), c.kept);
        g.count = mx::unmarkImpliedLowerBounds(c.zone.data(), c.zone.n, g.bits.data(), g.count);
        EXPECT_EQ(listed(g, c.zone.n), c.keptWithoutImplied);
    }
}

// The closure of the kept entries alone (no other bound, not even x >= 0).
std::optional<Matrix> closureOfKept(const Matrix& zone, const std::vector<uint32_t>& kept,
                                    size_t leftOut) {
    Matrix m(zone.n);
    for (uint32_t j = 1; j < zone.n; ++j) m(0, j) = rawInfinity;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (k == leftOut) continue;
        const uint32_t i = kept[k] & 0xffff, j = kept[k] >> 16;
        m(i, j) = zone(i, j);
    }
    return referenceClosure(m);
}

// A closed, non-empty zone whose bounds all lie in the zone library's range.
Matrix zoneInRange(ZoneSource& source, uint32_t n) {
    while (true) {
        const Matrix constraints = source.constraints(n);
        if (closureLeavesTheRange(constraints)) continue;
        if (std::optional<Matrix> zone = referenceClosure(constraints)) return *zone;
    }
}

// Constants of 1 make clocks at a fixed distance (classes) common; large
// ones give sums of two entries beyond 32 bits.
TEST(MinimalGraph, KeepsExactlyWhatTheZoneNeeds) {
    for (int32_t constant : {1, 4, 1 << 29}) {
        ZoneSource source(7, constant);
        for (uint32_t n = 2; n <= 12; ++n) {
            for (int sample = 0; sample < 40; ++sample) {
                const Matrix zone = zoneInRange(source, n);
                SCOPED_TRACE(describe(zone));
                const std::vector<uint32_t> kept = listed(graphOf(zone), n);
                ASSERT_EQ(closureOfKept(zone, kept, kept.size()), zone);
                for (size_t k = 0; k < kept.size(); ++k) {
                    ASSERT_NE(closureOfKept(zone, kept, k), zone) << "entry " << k << " is implied";
                }
            }
        }
    }
}

}  // namespace
