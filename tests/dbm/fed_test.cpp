// Federations: pools, the order rules of copy-on-write, union, relations,
// constraints, the whole-federation operations, aliasing and the answers of
// the queries on small hand-made federations of one or two clocks.

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbm/extrapolation.h"
#include "dbm/fed.h"
#include "fed_samples.h"

namespace {

using namespace dbmtest;
using dbm::dbm_t;
using dbm::fed_t;
using dbm::lessEqual;
using dbm::lessThan;

// lo <= x <= hi over one clock; strict ends with lessThan.
dbm_t interval(int32_t lo, int32_t hi) {
    // Row 0, column 1 bounds 0 - x, so -lo there means x >= lo. For example, interval(2, 3) is {0
    // - x <= -2, x <= 3}, and interval(1, 1) is the single point 1.
    return zoneWith(2, {{0, 1, lessEqual(-lo)}, {1, 0, lessEqual(hi)}});
}

// Both ends are strict. openInterval(1, 2) is the first zone in ValuationAndText, where
// getValuation reports 1.5 for it.
dbm_t openInterval(int32_t lo, int32_t hi) {
    return zoneWith(2, {{0, 1, lessThan(-lo)}, {1, 0, lessThan(hi)}});
}

TEST_F(FedTest, PoolsGrowByBlocksAndGiveBackTheLastReleasedFirst) {
    // Expects the fixture to start without record blocks. The first newFedRecord below allocates
    // the first block.
    EXPECT_EQ(dbm::fedPoolStats().recordBlocks, 0u);
    dbm::fed_record_t* first = dbm::newFedRecord(3, 0, nullptr);
    dbm::fed_record_t* second = dbm::newFedRecord(3, 0, nullptr);
    EXPECT_EQ(second, first + 1);  // a fresh block hands out its records in address order
    EXPECT_EQ(dbm::fedPoolStats().freeRecords, dbm::fedRecordsPerBlock - 2);
    dbm::freeFedRecord(first);
    // The record just freed is handed out again even though a dimension of 2 is asked instead of
    // 3: freed records are reused last in, first out.
    EXPECT_EQ(dbm::newFedRecord(2, 0, nullptr), first);

    // Each default-constructed fed_t takes a record. first, second and these fill the first block
    // exactly, so beyond forces a second block.
    std::vector<fed_t> many(dbm::fedRecordsPerBlock - 2);
    EXPECT_EQ(dbm::fedPoolStats().recordBlocks, 1u);
    fed_t beyond;
    EXPECT_EQ(dbm::fedPoolStats().recordBlocks, 2u);
    // resetFedPools answers false while records are out. first and second belong to no fed_t, so
    // they are freed by hand; many and beyond go back when they leave scope, before TearDown
    // checks the pools.
    EXPECT_FALSE(dbm::resetFedPools());  // records are in use
    dbm::freeFedRecord(first);
    dbm::freeFedRecord(second);

    // A node goes back holding the empty zone of dimension 1, its zone released.
    dbm::fed_node_t* node = dbm::newFedNode(nullptr);
    EXPECT_EQ(dbm::fedPoolStats().freeNodes, dbm::fedNodesPerBlock - 1);
    node->zone = interval(1, 2);
    // Freeing the node releases its dimension-2 zone record, which shows up as one more recycled
    // dbm record of that dimension.
    const uint32_t recycled = dbm::recycledDbmRecords(2);
    dbm::freeFedNodes(node);
    EXPECT_EQ(dbm::recycledDbmRecords(2), recycled + 1);
    dbm::fed_node_t* again = dbm::newFedNode(nullptr);
    // The node pool, like the record pool, gives back the last freed node first.
    EXPECT_EQ(again, node);
    EXPECT_TRUE(again->zone.isEmpty());
    EXPECT_EQ(again->zone.getDimension(), 1u);
    dbm::freeFedNodes(again);
}

TEST_F(FedTest, NodeListsCopyReversedAndAppend) {
    const dbm_t a = interval(0, 1), b = interval(2, 3), c = interval(4, 5);
    dbm::fed_node_t* list = dbm::newFedNode(nullptr);
    list->zone = b;
    list = dbm::newFedNode(list);
    list->zone = a;
    dbm::fed_node_t* onto = dbm::newFedNode(nullptr);
    onto->zone = c;

    // copyFedNodes walks list and prepends a copy of each node onto onto, so the copy comes out
    // reversed: b, a, then onto itself.
    dbm::fed_node_t* copy = dbm::copyFedNodes(list, onto);
    ASSERT_NE(copy, list);
    EXPECT_TRUE(copy->zone.isSameHandle(b));
    EXPECT_TRUE(copy->next->zone.isSameHandle(a));
    EXPECT_EQ(copy->next->next, onto);

    // Appending an empty list, or appending to one, returns the other list unchanged.
    EXPECT_EQ(dbm::appendFedNodes(nullptr, list), list);
    EXPECT_EQ(dbm::appendFedNodes(list, nullptr), list);
    // copy is linked after list's last node and list's head is returned, so the chain now runs a,
    // b, b, a, c. A single freeFedNodes on list therefore frees all five nodes, onto included.
    EXPECT_EQ(dbm::appendFedNodes(list, copy), list);
    EXPECT_EQ(list->next->next, copy);
    dbm::freeFedNodes(list);
}

TEST_F(FedTest, CopyOnWriteReversesTheListAndSharesTheZones) {
    const dbm_t a = interval(0, 1), b = interval(2, 3), c = interval(4, 5);
    const fed_t f = fedOf(2, {a, b, c});
    fed_t g = f;
    // Copying a fed_t shares its record, so both see the same head node until one of them writes.
    EXPECT_EQ(g.head(), f.head());

    // Nothing changes in any zone, yet g gets its own list, reversed.
    EXPECT_TRUE(g.constrain(1, 0, lessEqual(10)));
    // The private list of g is copied node by node, which reverses it. No bound moved, so every
    // zone keeps its handle.
    expectHandles(g, {c, b, a});
    expectHandles(f, {a, b, c});

    // The first zone is what answers for the federation.
    dbm::DoubleValuation v(2);
    // f's first zone is [0,1], giving 0 for x. g's first zone is now [4,5], giving 4.
    f.getValuation(v);
    EXPECT_EQ(v[1], 0.0);
    g.getValuation(v);
    EXPECT_EQ(v[1], 4.0);

    // A private list keeps its order.
    EXPECT_TRUE(g.constrain(1, 0, lessEqual(9)));
    expectHandles(g, {c, b, a});
}

TEST_F(FedTest, ResetClockResetsEveryZoneInListOrder) {
    const dbm_t first = zoneWith(3, {{0, 1, lessEqual(-1)}, {1, 0, lessEqual(2)}});
    const dbm_t second = zoneWith(3, {{1, 0, lessEqual(0)}, {2, 0, lessEqual(3)}});
    const fed_t f = fedOf(3, {first, second});
    fed_t g = f;
    // Only first changes. Resetting x gives it a new record, while second already has x = 0 and
    // keeps its handle.
    g.resetClock(1, 0);
    dbm_t reset = first;
    reset.resetClock(1, 0);
    // second already has x = 0 and keeps its record.
    ASSERT_EQ(g.size(), 2u);
    // The private copy reverses the list, so second, not first, heads g.
    EXPECT_TRUE(g.firstZone().isSameHandle(second));
    EXPECT_TRUE(g.head()->next->zone.equals(reset));
    // The original holder f keeps its handles in the original order.
    expectHandles(f, {first, second});
}

TEST_F(FedTest, HashDoesNotDependOnTheOrder) {
    const dbm_t a = interval(0, 1), b = interval(2, 3), c = interval(4, 5);
    const fed_t f = fedOf(2, {a, b, c});
    EXPECT_EQ(f.hash(7), fedOf(2, {c, a, b}).hash(7));
    // Zones with equal bounds but other handles hash alike, so the hash follows bounds, not
    // handles.
    EXPECT_EQ(f.hash(7), fedOf(2, {interval(4, 5), interval(2, 3), interval(0, 1)}).hash(7));
    EXPECT_NE(f.hash(7), fedOf(2, {a, b}).hash(7));
    // The seed takes part in the hash.
    EXPECT_NE(f.hash(7), f.hash(8));
    // An empty federation hashes to its seed, 5 here.
    EXPECT_EQ(fed_t(4).hash(5), 5u);
}

TEST_F(FedTest, UnionAddsWhatNoZoneContainsAndRemovesWhatItContains) {
    // An equal zone of the other replaces ours, at the front.
    const dbm_t a = interval(0, 1), b = interval(2, 3), sameAsB = interval(2, 3);
    fed_t f = fedOf(2, {a, b});
    f.unionWith(fedOf(2, {sameAsB}));
    // sameAsB goes to the front and b drops out, while a stays.
    expectHandles(f, {sameAsB, a});

    // A zone that one of ours strictly contains is not added.
    const dbm_t wide = interval(0, 5);
    f = fedOf(2, {wide});
    f.unionWith(fedOf(2, {interval(1, 2)}));
    expectHandles(f, {wide});

    // Zones added earlier take part: [0,3] removes the [1,2] added before it.
    const dbm_t small = interval(1, 2), covering = interval(0, 3), far = interval(5, 6);
    f = fedOf(2, {far});
    // The other's zones go in one at a time. [1,2] enters first, then [0,3] removes it and takes
    // the front, so far ends up last.
    f.unionWith(fedOf(2, {small, covering}));
    expectHandles(f, {covering, far});

    // An empty federation shares the other's record, whatever its dimension.
    const fed_t other = fedOf(2, {a, b});
    fed_t empty(5);
    empty.unionWith(other);
    EXPECT_EQ(empty.head(), other.head());
    EXPECT_EQ(empty.getDimension(), 2u);
    // A union with an empty federation leaves the shared record as it is.
    empty.unionWith(fed_t(2));
    EXPECT_EQ(empty.head(), other.head());

    f = fedOf(2, {a});
    // addZone and addMatrix put the new zone in front. addMatrix builds a fresh zone, so the check
    // compares bounds only.
    f.addZone(far);
    f.addMatrix(interval(7, 8).matrix());
    expectZones(f, {interval(7, 8), far, a});
    const dbm_t sameAsA = interval(0, 1);
    // sameAsA replaces the equal a at the front. The middle handle is whatever addMatrix made for
    // [7,8], read after this call.
    f.addZone(sameAsA);
    expectHandles(f, {sameAsA, zonesOf(f)[1], far});
    // covering [0,3] contains sameAsA, which it removes. small [1,2] then lies inside covering and
    // is not added at all.
    f.addZone(covering);
    expectZones(f, {covering, interval(7, 8), far});
    f.addZone(small);
    expectZones(f, {covering, interval(7, 8), far});
}

TEST_F(FedTest, RelationIsZoneWise) {
    // Two separate empty federations of one dimension compare Equal.
    const fed_t empty(2), other(2);
    const fed_t whole = fedOf(2, {interval(0, 2)});
    const fed_t halves = fedOf(2, {interval(0, 1), interval(1, 2)});
    const fed_t pair = fedOf(2, {interval(0, 1), interval(3, 4)});
    const fed_t widerPair = fedOf(2, {interval(0, 2), interval(3, 5)});
    const fed_t apart = fedOf(2, {interval(0, 1), interval(5, 6)});
    struct Case {
        const fed_t& a;
        const fed_t& b;
        dbm::relation_t relation;
    };
    // Each zone of one side is checked against single zones of the other. whole's [0,2] contains
    // each half, so it is a Superset, yet it lies in neither [0,1] nor [1,2], so it is not Equal
    // to halves although both cover [0,2]. List order does not matter, and a dimension mismatch
    // gives Different.
    const Case cases[] = {
        {empty, whole, dbm::Subset},
        {whole, empty, dbm::Superset},
        {empty, other, dbm::Equal},
        {halves, halves, dbm::Equal},
        // Two zones covering [0,2] together: not seen zone by zone.
        {whole, halves, dbm::Superset},
        {halves, whole, dbm::Subset},
        {pair, widerPair, dbm::Subset},
        {widerPair, pair, dbm::Superset},
        {pair, fedOf(2, {interval(3, 4), interval(0, 1)}), dbm::Equal},
        {apart, widerPair, dbm::Different},
        {whole, fed_t(3), dbm::Different},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.relation(c.b), c.relation)
            << c.a.toString(XYNames()) << " against " << c.b.toString(XYNames());
    }
    // The empty zone dbm_t(2) acts like an empty federation: whole is its Superset and empty
    // equals it.
    EXPECT_EQ(whole.relationToZone(interval(0, 2)), dbm::Equal);
    EXPECT_EQ(whole.relationToZone(dbm_t(2)), dbm::Superset);
    EXPECT_EQ(empty.relationToZone(dbm_t(2)), dbm::Equal);
    EXPECT_EQ(empty.relationToZone(interval(0, 2)), dbm::Subset);
    EXPECT_EQ(whole.relationToZone(dbm_t(3)), dbm::Different);
    // relationToMatrix takes the dimension as an argument; a mismatch gives Different even for an
    // empty federation's neighbour case.
    EXPECT_EQ(empty.relationToMatrix(interval(0, 1).matrix(), 2), dbm::Subset);
    EXPECT_EQ(whole.relationToMatrix(interval(0, 1).matrix(), 3), dbm::Different);
}

TEST_F(FedTest, ConstraintsDropTheZonesTheyEmpty) {
    fed_t f = fedOf(2, {interval(0, 1), interval(2, 3), interval(4, 5)});
    // x <= 3 empties [4,5], which is dropped. constrain still returns true because zones remain.
    EXPECT_TRUE(f.constrain(1, 0, lessEqual(3)));
    expectZones(f, {interval(0, 1), interval(2, 3)});

    const dbm::clock_constraint_t between[] = {{0, 1, lessEqual(-1)}, {1, 0, lessEqual(2)}};
    // Both constraints, 1 <= x <= 2, apply to every zone: [0,1] shrinks to the point 1 and [2,3]
    // to the point 2.
    EXPECT_TRUE(f.constrainAll(between, 2));
    expectZones(f, {interval(1, 1), interval(2, 2)});
    EXPECT_TRUE(f.constrainAll(between, 1));  // one constraint goes to constrain
    // x = 2 drops the point 1.
    EXPECT_TRUE(f.constrainToValue(1, 2));
    expectZones(f, {interval(2, 2)});

    // Emptied: the dimension stays, and a union then shares the other's record.
    EXPECT_FALSE(f.constrain(0, 1, lessEqual(-10)));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.getDimension(), 2u);
    // Constraining an empty federation also answers false.
    EXPECT_FALSE(f.constrain(1, 0, lessEqual(1)));
    const fed_t other = fedOf(2, {interval(0, 1)});
    f.unionWith(other);
    EXPECT_EQ(f.head(), other.head());

    // Clock c of an indexed constraint is clock table[c].
    const uint32_t swap[] = {0, 2, 1};
    const std::vector<dbm::clock_constraint_t> onX = {{1, 0, lessEqual(1)}};
    const dbm_t wide = zoneWith(3, {{1, 0, lessEqual(4)}, {2, 0, lessEqual(4)}});
    const dbm_t yUpToOne = zoneWith(3, {{1, 0, lessEqual(4)}, {2, 0, lessEqual(1)}});
    fed_t byPointer = fedOf(3, {wide}), bySpan = byPointer, byVector = byPointer;
    // swap sends clock 1 to clock 2, so the bound written for x lands on y: [0,4] x [0,4] becomes
    // x <= 4, y <= 1. The pointer, span and vector overloads must agree.
    EXPECT_TRUE(byPointer.constrainIndexed(swap, onX.data(), 1));
    EXPECT_TRUE(bySpan.constrainIndexed(swap, std::span<const dbm::clock_constraint_t>(onX)));
    EXPECT_TRUE(byVector.constrainIndexed(swap, onX));
    for (const fed_t* g : {&byPointer, &bySpan, &byVector}) expectZones(*g, {yUpToOne});
}

TEST_F(FedTest, ExtrapolationCopiesEveryZoneAndAppliesTheMatrixOperation) {
    // x1 in [3,4] with x2 = x1 + 1, and a zone the constants leave alone.
    const dbm_t beyond = zoneWith(
        3,
        {{0, 1, lessEqual(-3)}, {1, 0, lessEqual(4)}, {2, 1, lessEqual(1)}, {1, 2, lessEqual(-1)}});
    const dbm_t within = zoneWith(3, {{1, 0, lessEqual(1)}, {2, 0, lessEqual(1)}});
    // Index 0 is the reference clock. Both x and y get maximum 2; the lower constants are 1 and 2,
    // the upper ones 2 and 1.
    const int32_t m[] = {0, 2, 2};
    const int32_t l[] = {0, 1, 2}, u[] = {0, 2, 1};
    struct Case {
        const char* name;
        std::function<void(fed_t&)> federation;
        std::function<void(dbm::raw_bound_t*, uint32_t)> matrix;
    };
    const Case cases[] = {
        {"max", [&](fed_t& f) { f.extrapolateMax(m); },
         [&](dbm::raw_bound_t* d, uint32_t n) { dbm::matrix::abstractByMaxima(d, n, m); }},
        {"max diagonal", [&](fed_t& f) { f.extrapolateMaxDiagonal(m); },
         [&](dbm::raw_bound_t* d, uint32_t n) {
             dbm::matrix::abstractByMaximaWithDifferences(d, n, m);
         }},
        {"LU", [&](fed_t& f) { f.extrapolateLU(l, u); },
         [&](dbm::raw_bound_t* d, uint32_t n) { dbm::matrix::abstractByLowerUpper(d, n, l, u); }},
        {"LU diagonal", [&](fed_t& f) { f.extrapolateLUDiagonal(l, u); },
         [&](dbm::raw_bound_t* d, uint32_t n) {
             dbm::matrix::abstractByLowerUpperWithDifferences(d, n, l, u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // g shares f's record, so its copy-on-write list comes out reversed. That is why the
        // expected zones are built in the order within, then beyond.
        const fed_t f = fedOf(3, {beyond, within});
        fed_t g = f;
        c.federation(g);
        std::vector<dbm_t> expected;
        // The expected result is each zone's bounds run through the matrix operation directly,
        // then turned back into a zone.
        for (const dbm_t& z : {within, beyond}) {
            Matrix d = matrixOf(z);
            c.matrix(d.data(), 3);
            expected.push_back(zoneFrom(d));
        }
        expectZones(g, expected);
        EXPECT_TRUE(g.firstZone().equals(within));
        EXPECT_FALSE(g.firstZone().isSameHandle(within));  // copied although unchanged
        // beyond's lower bound 3 exceeds every constant, so every operation must change it. This
        // keeps the comparison from passing on unchanged input.
        EXPECT_FALSE(expected[1].equals(beyond));
        expectHandles(f, {beyond, within});
    }
}

TEST_F(FedTest, ValuationAndText) {
    fed_t f(2);
    dbm::DoubleValuation v(2);
    // An empty federation has no point, so getValuation throws out_of_range with this exact
    // message.
    try {
        f.getValuation(v);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "No clock valuation for empty federations");
    }
    // The empty federation prints as false.
    EXPECT_EQ(f.toString(XYNames()), "false");

    f = fedOf(2, {openInterval(1, 2), interval(3, 3)});
    f.getValuation(v);
    // The first zone, 1 < x < 2, answers with 1.5, strictly between its strict bounds. The zones
    // print joined by ||.
    EXPECT_EQ(v[1], 1.5);
    EXPECT_EQ(f.toString(XYNames()), "(1<x && x<2) || (x==3)");
    bool freeClocks[] = {true, true};
    // With flags, getValuation sets x and clears its flag.
    f.getValuation(v, freeClocks);
    EXPECT_FALSE(freeClocks[1]);
}

TEST_F(FedTest, ZonesAndListsOfTheFederationItselfAreSafeArguments) {
    const dbm_t a = interval(0, 1), b = interval(2, 3), c = interval(4, 5);
    fed_t f = fedOf(2, {a, b, c});
    // f is given one of its own zones, b. It must survive even though f's list is released.
    f.assignZone(f.head()->next->zone);
    expectHandles(f, {b});

    // The only holder of its zone.
    f = fedOf(2, {interval(6, 7)});
    f.assignZone(f.firstZone());
    expectZones(f, {interval(6, 7)});
    f.assignMatrix(f.firstZone().matrix());
    expectZones(f, {interval(6, 7)});

    f = fedOf(2, {a, b});
    // f appended to itself ends up holding each zone twice, in the order b, a, a, b.
    f.appendAll(f);
    expectHandles(f, {b, a, a, b});

    f = fedOf(2, {a, b});
    // Adding a zone f already holds removes the equal one and puts the handle in front: b, a.
    f.addZone(f.head()->next->zone);
    expectHandles(f, {b, a});

    f = fedOf(2, {interval(0, 1), interval(3, 4)});
    // The convex union with f's own [3,4] merges everything into the hull [0,4] as one zone.
    f.convexUnionWithZone(f.head()->next->zone);
    expectZones(f, {interval(0, 4)});

    f = fedOf(2, {a, b});
    // removeZoneHandle matches handles, not bounds.
    EXPECT_TRUE(f.removeZoneHandle(f.firstZone()));
    expectHandles(f, {b});
    EXPECT_FALSE(f.removeZoneHandle(interval(2, 3)));  // equal bounds, another handle
}

TEST_F(FedTest, WholeFederationOperations) {
    const dbm_t a = interval(0, 1), b = interval(2, 3), c = interval(4, 5);

    // setEmpty leaves a shared list to its other holders.
    const fed_t f = fedOf(2, {a, b});
    fed_t g = f;
    g.setEmpty();
    EXPECT_TRUE(g.isEmpty());
    EXPECT_EQ(f.size(), 2u);
    // setEmptyOfDim sets the dimension of g alone. After g = f, f keeps dimension 2.
    g.setEmptyOfDim(4);
    EXPECT_EQ(g.getDimension(), 4u);
    g = f;
    g.setEmptyOfDim(3);
    EXPECT_EQ(g.getDimension(), 3u);
    EXPECT_EQ(f.getDimension(), 2u);

    // setInit and setZero keep a federation that already is that zone.
    g = fed_t(3);
    // Calling setInit a second time keeps the same head node.
    g.setInit();
    const dbm::fed_node_t* initial = g.head();
    g.setInit();
    EXPECT_EQ(g.head(), initial);
    g.setZero();
    const dbm_t zero = g.firstZone();
    g.setZero();
    expectHandles(g, {zero});
    // The origin, given as three integer entries, lies in the zero zone.
    EXPECT_TRUE(g.containsIntPoint(std::vector<int32_t>{0, 0, 0}.data(), 3));

    g = fedOf(2, {a, c});
    // The hull of [0,1] and [4,5] is one zone, [0,5]. The point [9,9] later stretches it to 9,
    // while [1,1] is already inside.
    g.convexHull();
    expectZones(g, {interval(0, 5)});
    g.convexUnionWithMatrix(interval(7, 8).matrix());
    expectZones(g, {interval(0, 8)});
    g.convexUnionWithFederation(fedOf(2, {interval(9, 9), interval(1, 1)}));
    expectZones(g, {interval(0, 9)});
    // An empty federation's convex union with another federation is that federation's hull, [2,5].
    g = fed_t(2);
    g.convexUnionWithFederation(fedOf(2, {b, c}));
    expectZones(g, {interval(2, 5)});

    // Of equal zones the later goes; a zone containing A removes A, and the
    // zone that took A's place goes on from there.
    const dbm_t small = interval(1, 2), big = interval(0, 3), far = interval(5, 6);
    g = fedOf(2, {small, big, interval(1, 2), far, interval(0, 3)});
    // small lies inside big and goes. The later [1,2] goes for the same reason. The final [0,3]
    // equals big and, being later, goes as well, so big keeps its handle beside far.
    g.removeIncludedZones();
    expectHandles(g, {big, far});

    g = fedOf(2, {small, big, far});
    // small is removed either way. The result is false while big, which contains the matrix,
    // remains; it is true once [0,3] removes big too.
    EXPECT_FALSE(g.removeZonesInsideMatrix(interval(1, 3).matrix()));  // big contains it
    expectHandles(g, {big, far});
    EXPECT_TRUE(g.removeZonesInsideMatrix(interval(0, 3).matrix()));
    expectHandles(g, {far});
    g = fedOf(2, {small, big, far});
    // small and far each lie in one zone of the argument. big lies in neither single zone, so it
    // stays.
    g.removeZonesInside(fedOf(2, {interval(0, 2), interval(4, 7)}));
    expectHandles(g, {big});
    // Removing the zones inside itself empties g.
    g.removeZonesInside(g);
    EXPECT_TRUE(g.isEmpty());

    // The nodes leave and come back in list order.
    g = fedOf(2, {a, b, c});
    dbm::fed_node_t* nodes[3];
    // takeNodes moves every node into the array in list order and leaves g empty. setNodes
    // restores that same order.
    ASSERT_EQ(g.takeNodes(nodes), 3u);
    EXPECT_TRUE(g.isEmpty());
    EXPECT_TRUE(nodes[1]->zone.isSameHandle(b));
    g.setNodes(nodes, 3);
    expectHandles(g, {a, b, c});
    dbm::fed_node_t* extra = dbm::newFedNode(nullptr);
    extra->zone = far;
    // pushNode puts the node at the front.
    g.pushNode(extra);
    expectHandles(g, {far, a, b, c});

    // appendAll puts the shorter list first and empties the other.
    g = fedOf(2, {a});
    fed_t h = fedOf(2, {b, c});
    // g has the shorter list, so its a comes first, and h is emptied.
    g.appendAll(h);
    expectHandles(g, {a, b, c});
    EXPECT_TRUE(h.isEmpty());
    h = fedOf(2, {far});
    // Now h is the shorter list, so far goes before a, b, c.
    g.appendAll(h);
    expectHandles(g, {far, a, b, c});
    fed_t wider(5);
    // An empty federation takes over g's list and dimension, whatever its own dimension was.
    wider.appendAll(g);
    EXPECT_EQ(wider.getDimension(), 2u);
    EXPECT_EQ(wider.size(), 4u);

    // Fewer than two clocks: the one-clock zone.
    g = fedOf(2, {a, b});
    // The masks give the clocks before and after. Dropping x leaves only the reference clock,
    // where both zones collapse into one, and table[0] is set to 0.
    const uint32_t twoClocks = 0b11, oneClock = 0b1;
    uint32_t table[3] = {7, 7, 7};
    g.resize(&twoClocks, &oneClock, 1, table);
    EXPECT_EQ(g.getDimension(), 1u);
    EXPECT_EQ(g.size(), 1u);
    EXPECT_EQ(table[0], 0u);
    g = fedOf(2, {a, b});
    // Entry i names the old clock that becomes new clock i, and -1 adds an unconstrained clock. x
    // stays clock 1, with its bounds unchanged.
    const int32_t addClock[] = {0, 1, -1};
    g.resizeMapped(addClock, 3);
    expectZones(g, {zoneWith(3, {{1, 0, lessEqual(1)}}),
                    zoneWith(3, {{1, 0, lessEqual(3)}, {0, 1, lessEqual(-2)}})});
    g = fed_t(2);
    const uint32_t threeClocks = 0b111;
    // Growing an empty federation still changes its dimension and fills the table entry of the new
    // clock.
    g.resize(&twoClocks, &threeClocks, 1, table);
    EXPECT_EQ(g.getDimension(), 3u);
    EXPECT_EQ(table[2], 2u);

    g = fedOf(2, {a, b});
    // After both intern calls, zones with equal bounds share one handle, so other's first zone is
    // g's [0,1].
    g.intern();
    const fed_t same = fedOf(2, {interval(0, 1)});
    fed_t other = same;
    other.intern();
    EXPECT_TRUE(other.firstZone().isSameHandle(g.firstZone()));
}

TEST_F(FedTest, IntersectionWithAMatrixSharesOneHolderOfIt) {
    // Both shared zones strictly contain m: the first is replaced by a holder
    // of m, the second dropped; the third zone misses m.
    const dbm_t first = interval(0, 5), second = interval(1, 4), third = interval(7, 8);
    const dbm_t m = interval(2, 3);
    fed_t f = fedOf(2, {first, second, third});
    f.intersectMatrix(m.matrix());
    // third misses m and is dropped. Only one zone with m's bounds is left.
    expectZones(f, {m});

    // A zone held only here is intersected in place and stays.
    f = fedOf(2, {interval(0, 5), first});
    f.intersectMatrix(m.matrix());
    // The private zone, intersected in place, and the shared first, replaced by a holder of m,
    // both stay.
    expectZones(f, {m, m});

    f = fedOf(2, {first, third});
    // list shares f's record. copyFedNodes makes a separate chain, so f's nodes are left
    // untouched.
    fed_t list = f;
    dbm::fed_record_t* r = dbm::newFedRecord(2, 0, dbm::copyFedNodes(list.head(), nullptr));
    // intersectZoneListWithZone works on a bare list and returns the new count. The record needs
    // that count before adopt gives it to a fed_t.
    r->size = dbm::intersectZoneListWithZone(r->head, m);
    fed_t adopted = fed_t::adopt(r);
    // first shrinks and is replaced by m's own handle, while third misses m and goes.
    expectHandles(adopted, {m});
}

TEST_F(FedTest, ZonesAgainstFederations) {
    const fed_t f = fedOf(2, {interval(0, 1), interval(4, 5)});
    EXPECT_TRUE(interval(1, 2).intersectsFederation(f));
    EXPECT_FALSE(interval(2, 3).intersectsFederation(f));
    // The empty zone meets nothing.
    EXPECT_FALSE(dbm_t(2).intersectsFederation(f));
    EXPECT_FALSE(interval(1, 2).intersectsFederation(fed_t(2)));

    dbm_t z(2);
    // The empty zone's convex union with f is f's hull, [0,5]. The point 7 then stretches that
    // hull to 7.
    z.convexUnionWithFederation(f);
    EXPECT_TRUE(z.equals(interval(0, 5)));
    z = interval(7, 7);
    z.convexUnionWithFederation(f);
    EXPECT_TRUE(z.equals(interval(0, 7)));
}

TEST_F(FedTest, Queries) {
    const fed_t empty(2);
    const fed_t f = fedOf(2, {interval(1, 2), openInterval(4, 6)});
    // satisfies is true when some zone meets the constraint. [1,2] has points below 2, but none
    // below 1.
    EXPECT_TRUE(f.satisfies(1, 0, lessThan(2)));
    EXPECT_FALSE(f.satisfies(1, 0, lessThan(1)));
    // Row 0, column 1 at -5 means x >= 5, which is met inside (4,6). x >= 6 is not met, because 6
    // is excluded.
    EXPECT_TRUE(f.satisfies(0, 1, lessEqual(-5)));
    EXPECT_FALSE(f.satisfies(0, 1, lessEqual(-6)));
    EXPECT_FALSE(f.satisfies(0, 1, INT32_MIN));
    // An empty federation meets no constraint, not even an infinite bound.
    EXPECT_FALSE(empty.satisfies(1, 0, dbm::rawInfinity));

    EXPECT_TRUE(f.intersects(f));
    // Empty federations intersect nothing, not even themselves.
    EXPECT_FALSE(empty.intersects(empty));
    EXPECT_FALSE(f.intersects(empty));
    // [5,5] lies in (4,6), while [3,3] falls in the gap between the zones.
    EXPECT_TRUE(f.intersects(fedOf(2, {interval(7, 8), interval(5, 5)})));
    EXPECT_FALSE(f.intersects(fedOf(2, {interval(7, 8), interval(3, 3)})));
    EXPECT_TRUE(f.intersectsZone(interval(2, 3)));
    EXPECT_FALSE(f.intersectsZone(dbm_t(2)));

    fed_t up = f;
    EXPECT_FALSE(up.isUnbounded());
    // up removes the upper bounds, so the federation becomes unbounded.
    up.up();
    EXPECT_TRUE(up.isUnbounded());

    // One zone must contain the argument. [2,4] spans the gap, so no single zone does; the empty
    // zone is contained in any zone.
    EXPECT_TRUE(f.hasZoneContaining(interval(5, 5)));
    EXPECT_FALSE(f.hasZoneContaining(interval(2, 4)));
    EXPECT_TRUE(f.hasZoneContaining(dbm_t(2)));
    // Every zone must fit in the argument. (4,6) fits in [0,6] but not in [0,5]. Only an empty
    // federation fits in the empty zone.
    EXPECT_TRUE(f.isInsideZone(interval(0, 6)));
    EXPECT_FALSE(f.isInsideZone(interval(0, 5)));
    EXPECT_FALSE(f.isInsideZone(dbm_t(2)));
    EXPECT_TRUE(empty.isInsideZone(dbm_t(2)));
    EXPECT_TRUE(f.hasEqualZone(interval(1, 2)));
    // The empty zone of f's dimension counts as held; one of dimension 3 does not.
    EXPECT_TRUE(f.hasEqualZone(dbm_t(2)));
    EXPECT_FALSE(f.hasEqualZone(dbm_t(3)));
    EXPECT_TRUE(f.hasEqualMatrix(interval(1, 2).matrix(), 2));
    EXPECT_FALSE(f.hasEqualMatrix(interval(1, 2).matrix(), 3));
    EXPECT_TRUE(f.holdsZoneHandle(f.firstZone()));
    EXPECT_FALSE(f.hasEmptyZone());
    // No zone of f starts at x = 0, whereas [0,1] does.
    EXPECT_FALSE(f.hasZoneWithZeroLowerBounds());
    EXPECT_TRUE(fedOf(2, {interval(0, 1)}).hasZoneWithZeroLowerBounds());

    // The empty federation gives minus infinity. For f with argument 1, the strict bound 6 of
    // (4,6) counts as 6. After up, the answer is infinity.
    EXPECT_EQ(empty.maxUpperMinusDifference(0), -dbm::infinityValue);
    EXPECT_EQ(f.maxUpperMinusDifference(1), 6);
    EXPECT_EQ(up.maxUpperMinusDifference(0), dbm::infinityValue);

    const double inside[] = {0, 1.5}, before[] = {0, 3.5}, after[] = {0, 7};
    // 1.5 lies in [1,2], while 3.5 lies in no zone.
    EXPECT_TRUE(f.containsRealPoint(inside, 2));
    EXPECT_FALSE(f.containsRealPoint(before, 2));
    double delay;
    const fed_t closed = fedOf(2, {interval(1, 2), interval(4, 6), interval(5, 5)});
    // closed has closed bounds, so from 3.5 the zone [4,6] is entered after exactly 0.5.
    EXPECT_TRUE(closed.delayToEnter(before, 2, delay));
    EXPECT_EQ(delay, 0.5);
    // Past every zone no delay helps: the answer is false and delay holds DBL_MAX.
    EXPECT_FALSE(f.delayToEnter(after, 2, delay));
    EXPECT_EQ(delay, DBL_MAX);
    fed_t oneClock(1);
    oneClock.setInit();
    // With only the reference clock, the initial zone is entered at once.
    EXPECT_TRUE(oneClock.delayToEnter(after, 1, delay));
    EXPECT_EQ(delay, 0.0);
    EXPECT_FALSE(empty.delayToEnter(inside, 2, delay));
}

TEST_F(FedTest, MaxBackwardDelayFollowsTheZonesBelow) {
    const double at3[] = {0, 3}, at7[] = {0, 7}, at2half[] = {0, 2.5};
    struct Case {
        std::vector<dbm_t> zones;
        const double* point;
        double delay;
    };
    // A strict lower bound can't be reached, so the answer is half the distance to it: from 3 to
    // an open 2 the distance is 1, giving 0.5. Zones that touch chain in either order, so from 3
    // through (2,4) and [1,2] the answer is 2. The gap (1,2) stops the walk at 2.
    const Case cases[] = {
        {{interval(2, 4)}, at3, 1},
        {{openInterval(2, 4)}, at3, 0.5},
        {{openInterval(2, 4), interval(1, 2)}, at3, 2},
        // The strict bound leaves only 0.25: half of it.
        {{openInterval(2, 4)}, at2half, 0.25},
        {{interval(1, 2), openInterval(2, 4)}, at3, 2},
        {{interval(2, 4), interval(0, 1)}, at3, 1},
        {{interval(2, 4)}, at7, 0},
    };
    for (const Case& c : cases) {
        const fed_t f = fedOf(2, c.zones);
        EXPECT_DOUBLE_EQ(f.maxBackwardDelay(c.point, 2), c.delay) << f.toString(XYNames());
    }
    // With one clock, the answer is 0.
    EXPECT_EQ(fed_t(1).maxBackwardDelay(at3, 1), 0.0);
}

#ifndef NDEBUG
using FedDeathTest = FedTest;

// Clocks past the dimension and matrices or zones of another dimension, on
// zones and federations of three clocks, empty ones included.
TEST_F(FedDeathTest, ArgumentsOutsideTheDimensionAreAsserted) {
    // Only debug builds assert, so these tests exist only without NDEBUG. Each fragment is matched
    // as a regular expression against what the dying process writes.
    const char* const clock = "< getDimension";
    const char* const dimension = "== getDimension";
    const char* const constraints = "constraintsWithin";
    // Each case builds a fresh zone or federation of three clocks inside its own death-test run.
    const auto zone = [] { return zoneWith(3, {{1, 0, lessEqual(4)}}); };
    const auto fed = [&] { return fedOf(3, {zone()}); };
    const dbm::clock_constraint_t inside[] = {{1, 0, lessEqual(2)}, {2, 0, lessEqual(1)}};
    // The second constraint names clock 3, which lies past dimension 3.
    const dbm::clock_constraint_t beyond[] = {{1, 0, lessEqual(2)}, {0, 3, lessEqual(0)}};
    // table sends clock 2 to clock 3, so constrainIndexed goes out of range even though inside's
    // own clocks are valid.
    const uint32_t table[] = {0, 1, 3};
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"zone constrain", [&] { zone().constrain(3, 0, lessEqual(1)); }, clock},
        {"zone resetClock", [&] { zone().resetClock(3, 0); }, clock},
        {"zone updateClock from clock 3", [&] { zone().updateClock(1, 3, 2); }, clock},
        {"empty zone freeClock", [] { dbm_t(3).freeClock(3); }, clock},
        {"zone entry", [&] { (void)zone()(0, 3); }, clock},
        {"zone constrainIndexed", [&] { zone().constrainIndexed(table, inside, 2); }, constraints},
        {"zone intersectZone", [&] { zone().intersectZone(interval(0, 1)); }, dimension},
        {"federation constrainAll", [&] { fed().constrainAll(beyond, 2); }, constraints},
        {"federation satisfies", [&] { (void)fed().satisfies(0, 7, lessEqual(0)); }, clock},
        {"empty federation addToClock", [] { fed_t(3).addToClock(3, 1); }, clock},
        {"federation subtractMatrix", [&] { fed().subtractMatrix(interval(0, 1).matrix(), 2); },
         dimension},
        {"federation splitExtrapolate",
         [&] {
             const int32_t max[] = {0, 4, 4};
             fed().splitExtrapolate(beyond, beyond + 2, max);
         },
         constraints},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.misuse(), c.message) << c.name;
}
#endif

// A federation destroyed in the exit sequence, after the pools were last
// used: what it goes back to must still be there.
TEST(FedExit, FederationsMayOutliveTheTests) {
    // The statement runs in a child process. late is a function-local static, destroyed after exit
    // begins, so its records and nodes go back to pools that must still exist then. up keeps both
    // zones, so the code is 0 unless the exit sequence crashes.
    EXPECT_EXIT(
        {
            static fed_t late = fedOf(2, {interval(0, 1), interval(2, 3)});
            late.up();
            std::exit(late.size() == 2 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
