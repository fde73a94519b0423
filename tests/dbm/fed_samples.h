#pragma once
// Zones and federations for the tests: zones from the oracle's matrices and
// back, federations listing given zones in a given order, their zones read
// back, the clock names x and y, and a fixture that checks that every test
// gives back every pooled record and node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbm/clock_names.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "zone_oracle.h"

namespace dbmtest {

dbm::dbm_t zoneFrom(const Matrix& m);
// The bounds of a non-empty zone.
Matrix matrixOf(const dbm::dbm_t& z);
// The zone of dimension n with the constraints (which must leave a point).
dbm::dbm_t zoneWith(uint32_t n, std::initializer_list<dbm::clock_constraint_t> constraints);
// A federation holding exactly these non-empty zones, in this order.
dbm::fed_t fedOf(uint32_t n, const std::vector<dbm::dbm_t>& zones);
// The zones of f in list order.
std::vector<dbm::dbm_t> zonesOf(const dbm::fed_t& f);
// The zones of f, in list order, have the bounds of the expected ones, or
// (sameHandles) are the very handles.
void expectZones(const dbm::fed_t& f, const std::vector<dbm::dbm_t>& expected,
                 bool sameHandles = false);
inline void expectHandles(const dbm::fed_t& f, const std::vector<dbm::dbm_t>& expected) {
    expectZones(f, expected, true);
}
// Whether the federation holds the point (in units of 1/scale).
bool fedHolds(const dbm::fed_t& f, const Point& q, int64_t scale);

// Clock 1 is x, clock 2 is y.
class XYNames : public dbm::ClockNames {
public:
    std::string name(uint32_t clock) const override { return clock == 1 ? "x" : "y"; }
};

class FedTest : public testing::Test {
protected:
    void SetUp() override { dbm::resetDbmTables(); }
    // Every federation of the test is gone: so must be every record and node.
    void TearDown() override {
        EXPECT_TRUE(dbm::resetFedPools()) << "a federation record or node was not given back";
    }
};

}  // namespace dbmtest
