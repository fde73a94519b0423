/*
 * Converts between the oracle's Matrix and dbm_t zones, builds federations whose zones come in a
 * chosen order, reads those zones back, and checks whether a federation holds a point. zoneFrom
 * and matrixOf copy bounds in opposite directions through assignMatrix and copyTo. fedOf hands
 * freshly pooled nodes to setNodes, and expectZones then compares list orders, either by bounds or
 * by handle.
 */
#include "fed_samples.h"

namespace dbmtest {

dbm::dbm_t zoneFrom(const Matrix& m) {
    dbm::dbm_t z(m.n);
    z.assignMatrix(m.data(), m.n);
    return z;
}

Matrix matrixOf(const dbm::dbm_t& z) {
    Matrix m(z.getDimension());
    z.copyTo(m.data());
    return m;
}

dbm::dbm_t zoneWith(uint32_t n, std::initializer_list<dbm::clock_constraint_t> constraints) {
    return zoneFrom(zoneOf(n, constraints));
}

dbm::fed_t fedOf(uint32_t n, const std::vector<dbm::dbm_t>& zones) {
    std::vector<dbm::fed_node_t*> nodes;
    for (const dbm::dbm_t& z : zones) {
        nodes.push_back(dbm::newFedNode(nullptr));
        // The node takes the very handle of z, so expectHandles can later compare fedOf's zones by
        // identity.
        nodes.back()->zone = z;
    }
    dbm::fed_t f(n);
    f.setNodes(nodes.data(), static_cast<uint32_t>(nodes.size()));
    return f;
}

std::vector<dbm::dbm_t> zonesOf(const dbm::fed_t& f) {
    return std::vector<dbm::dbm_t>(f.begin(), f.end());
}

void expectZones(const dbm::fed_t& f, const std::vector<dbm::dbm_t>& expected, bool sameHandles) {
    const std::vector<dbm::dbm_t> actual = zonesOf(f);
    // The iterated count and the stored size are both checked, so a size field that is out of step
    // with the list also fails.
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(f.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        ASSERT_TRUE(sameHandles ? actual[k].isSameHandle(expected[k])
                                : actual[k].equals(expected[k]))
            << "zone " << k;
    }
}

// True as soon as one zone holds the point. An empty federation holds none.
bool fedHolds(const dbm::fed_t& f, const Point& q, int64_t scale) {
    for (const dbm::dbm_t& z : f) {
        if (holds(z.matrix(), z.getDimension(), q, scale)) return true;
    }
    return false;
}

}  // namespace dbmtest
