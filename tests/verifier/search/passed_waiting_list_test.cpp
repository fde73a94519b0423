/*
 * Tests passed-waiting lists, which both store visited states and queue those still to explore.
 * The fixture gives each list the system, a key-reuse flag and a 10-bit table size, connects it to
 * a collector and starts it. Offer wraps a fresh state at p0, q0 in a transition pair and calls
 * put; next and drain take waiting states through get, retrieve and release; enumerated walks the
 * stored states. Cases cover the simple list under several orders, the bit-state list and its
 * table, how the factory chooses a list, sweep-line layering by progress measures, progress
 * expressions, and lists over a shared combined store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "state_set_fixture.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/expression_visitor.h"
#include "verifier/model/system.h"
#include "verifier/model/trivial_expressions.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/bit_state_hashing_passed_waiting_list.h"
#include "verifier/search/css_passed_waiting_list.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/progress_expression.h"
#include "verifier/search/queue_order.h"
#include "verifier/search/shared_sweep_line_passed_waiting_list.h"
#include "verifier/search/simple_passed_waiting_list.h"

namespace {

using fixture::box;
using fixture::constant;
using fixture::effect;
namespace keys = pipeline::keys;

// Two progress measures, the tens and the units of the integer i.
std::vector<System::ProgressMeasure> tensAndUnits() {
    // Each measure has a null first member. A state with i = 13 measures 1, then 3. So against 11,
    // state 12 is ahead only in the units, while 20 is ahead in the tens but behind in the units.
    return {{nullptr, effect([](PublicState* s) { return s->getIntegers()[0] / 10; })},
            {nullptr, effect([](PublicState* s) { return s->getIntegers()[0] % 10; })}};
}

class PassedWaitingLists : public fixture::StateSetTest {
protected:
    // A configured, started list into the collector.
    std::unique_ptr<PassedWaitingList> started(PassedWaitingList* list, bool reuseKeys = false) {
        list->setProperty(keys::system, system);
        list->setProperty(keys::reuseKeys, &reuseKeys);
        int32_t bits = 10;
        list->setProperty(keys::passedSize, &bits);
        list->connect(&sink);
        list->start();
        return std::unique_ptr<PassedWaitingList>(list);
    }

    // Offers a new state at p0, q0 with the integer i, the zone and the cost.
    bool offer(PassedWaitingList& list, int32_t i, const dbm::fed_t& zone, int32_t cost = 0) {
        // The cost sits second in the last list; the pruning callbacks below read it back as
        // metas[1].
        TransitionPair pair(handOver(state({p0, q0}, {i, 0}, zone, {0, cost})),
                            ConstEdgeArray::empty);
        return list.put(&pair);
    }

    // The next waiting state's zone and integer i, released as asked; false
    // when none is left.
    bool next(PassedWaitingList& list, dbm::fed_t& zone, int32_t& i, bool remove = false) {
        SymbolicStateReference* reference = nullptr;
        // An empty list answers false, and there is no reference to release.
        if (!list.get(reference)) return false;
        SymbolicState* out = SymbolicState::create(system);
        // retrieve copies the stored state into a fresh pooled state so its zone and i can be
        // read; that copy goes back to the pool before the reference is released.
        reference->retrieve(out);
        zone = out->zone;
        i = out->integers[0];
        out->release();
        // With remove true the list forgets the state, so an equal state offered later counts as
        // new; false keeps it stored as explored.
        reference->release(remove);
        return true;
    }

    // Explores nothing: takes every waiting state, releasing it as asked;
    // answers their integers i in order.
    std::vector<int32_t> drain(PassedWaitingList& list, bool remove = false) {
        std::vector<int32_t> taken;
        // The zone starts with dimension 3, and next overwrites it on every state it takes.
        dbm::fed_t zone(3);
        for (int32_t i = 0; next(list, zone, i, remove);) taken.push_back(i);
        return taken;
    }

    // The integers i of the enumerated states, each released with remove.
    std::multiset<int32_t> enumerated(PassedWaitingList& list) {
        std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(list.enumerate());
        std::multiset<int32_t> seen;
        // One pooled state is reused for every retrieve and released only once the source is
        // exhausted.
        SymbolicState* out = SymbolicState::create(system);
        for (SymbolicStateReference* reference = nullptr; stored->get(reference);) {
            reference->retrieve(out);
            // Releasing an enumerated reference with remove does not delete it: in the enumeration
            // test, stateCount is unchanged afterwards.
            reference->release(true);
            seen.insert(out->integers[0]);
        }
        out->release();
        return seen;
    }

    fixture::Collector sink;
};

TEST_F(PassedWaitingLists, ACoveredSuccessorIsReleasedAndNotPassedOn) {
    for (int32_t order : {0, 1, 2}) {
        SCOPED_TRACE(order);
        auto list = started(newSimplePassedWaitingList(order, 0));
        // The collector is shared by every iteration, so it is emptied to count only this list's
        // pass-ons.
        sink.items.clear();
        EXPECT_TRUE(offer(*list, 1, box(0, 5)));
        TransitionPair covered(handOver(state({p0, q0}, {1, 0}, box(1, 2))), ConstEdgeArray::empty);
        const uint32_t pooled = system->pooledStateCount();
        // box(1, 2) lies inside the waiting box(0, 5) at the same discrete state. Put answers
        // false, returns the state to the pool, and adds nothing to the collector or the store.
        EXPECT_FALSE(list->put(&covered));
        EXPECT_EQ(system->pooledStateCount(), pooled + 1);
        EXPECT_EQ(sink.items.size(), 1u);
        EXPECT_EQ(list->size(), 1);
        EXPECT_EQ(list->stateCount(), 1);
    }
}

TEST_F(PassedWaitingLists, OrdersGiveTheWaitingStatesInTheirOrder) {
    // Order 0 hands states out first in, first out; orders 1 and 2 both give the last offered
    // state first.
    const std::vector<std::vector<int32_t>> expected = {{1, 2, 3}, {3, 2, 1}, {3, 2, 1}};
    for (int32_t order : {0, 1, 2}) {
        auto list = started(newSimplePassedWaitingList(order, 0));
        for (int32_t i : {1, 2, 3}) offer(*list, i, box(0, 5));
        EXPECT_EQ(drain(*list), expected[order]);
        EXPECT_EQ(list->stateCount(), 3) << "explored states stay stored";
    }
}

TEST_F(PassedWaitingLists, WithKeyReuseACoveringStateWaitsInThePlaceOfTheCoveredOne) {
    auto list = started(newSimplePassedWaitingList(0, 0), true);
    offer(*list, 1, box(1, 2));
    offer(*list, 2, box(0, 5));
    // box(0, 5) covers the waiting box(1, 2) of i = 1. With key reuse it takes over that entry, so
    // size stays 2 and it is taken first, ahead of i = 2.
    EXPECT_TRUE(offer(*list, 1, box(0, 5)));
    EXPECT_EQ(list->size(), 2);
    dbm::fed_t zone(3);
    int32_t i = 0;
    ASSERT_TRUE(next(*list, zone, i));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(zone.relation(box(0, 5)), dbm::Equal);
    EXPECT_EQ(drain(*list), std::vector<int32_t>{2});
}

TEST_F(PassedWaitingLists, WithoutKeyReuseACoveredWaitingStateIsSkipped) {
    auto list = started(newSimplePassedWaitingList(1, 0));
    offer(*list, 1, box(1, 2));
    offer(*list, 2, box(0, 5));
    // Without key reuse the covering state gets an entry of its own, so three wait. Order 1 gives
    // it first, then 2; the covered entry is skipped rather than handed out, and the list still
    // ends empty.
    EXPECT_TRUE(offer(*list, 1, box(0, 5)));
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(drain(*list), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(list->size(), 0);
}

TEST_F(PassedWaitingLists, ReleaseWithRemoveForgetsTheState) {
    auto list = started(newSimplePassedWaitingList(0, 0));
    offer(*list, 1, box(0, 5));
    offer(*list, 2, box(0, 5));
    dbm::fed_t zone(3);
    int32_t i = 0;
    // State 1 is taken and removed, and state 2 is taken and kept. That leaves one stored state: 1
    // is new again, while 2 is still covered.
    next(*list, zone, i, true);
    next(*list, zone, i, false);
    EXPECT_EQ(list->stateCount(), 1);
    EXPECT_TRUE(offer(*list, 1, box(0, 5))) << "a removed state is new again";
    EXPECT_FALSE(offer(*list, 2, box(0, 5)));
}

TEST_F(PassedWaitingLists, EnumerationYieldsEveryStoredStateOnceWaitingOnesIncluded) {
    auto list = started(newSimplePassedWaitingList(0, 0));
    for (int32_t i = 0; i < 6; ++i) offer(*list, i, box(0, 5));
    // After drain, states 0 to 5 are stored but no longer waiting. States 6 to 9 are waiting, and
    // the enumeration must cover both kinds.
    drain(*list);
    for (int32_t i = 6; i < 10; ++i) offer(*list, i, box(0, 5));
    EXPECT_EQ(enumerated(*list), (std::multiset<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(list->stateCount(), 10) << "the enumeration's release keeps them";
}

TEST_F(PassedWaitingLists, ACostBoundPrunesSuccessorsAndLaterTheStoredStates) {
    useCostHook();
    auto list = started(newSimplePassedWaitingList(0, 0));
    list->setProperty(keys::pruning,
                      reinterpret_cast<void*>(+[](SymbolicState* s) { return s->metas[1]; }));
    // No cost in this test reaches this bound, so nothing is pruned while the 1001 states are
    // offered.
    int32_t none = 1073741823;
    list->setProperty(keys::minCost, &none);
    EXPECT_TRUE(offer(*list, 0, box(0, 5), 50));

    // 1001 states waiting, half of them at the bound or above.
    for (int32_t i = 1; i <= 1001; ++i) offer(*list, i, box(0, 5), i % 2 == 0 ? 10 : 9);
    int32_t bound = 10;
    list->setProperty(keys::minCost, &bound);
    // With the bound at 10, a cost of 10 is refused and a cost of 9 accepted, so a cost equal to
    // the bound already prunes.
    EXPECT_FALSE(offer(*list, 2000, box(0, 5), 10));
    EXPECT_TRUE(offer(*list, 2001, box(0, 5), 9));
    const std::vector<int32_t> taken = drain(*list);
    // The first 1000 come before the scan; after it only cheap ones.
    ASSERT_GT(taken.size(), 1000u);
    for (size_t k = 1000; k < taken.size(); ++k) EXPECT_EQ(taken[k] % 2, 1) << taken[k];
    // State 2001, offered last at cost 9, comes out last under order 0.
    EXPECT_EQ(taken.back(), 2001);
    // 1003 states were accepted: 0, 1 to 1001, and 2001. State 0 at cost 50 and the 500 even
    // states at cost 10 are pruned, leaving 502.
    EXPECT_EQ(list->stateCount(), 1003 - 501) << "state 0 and every even one pruned";
}

TEST_F(PassedWaitingLists, ClearDropsTheWaitingAndTheStoredStates) {
    auto list = started(newSimplePassedWaitingList(0, 0));
    for (int32_t i = 0; i < 3; ++i) offer(*list, i, box(0, 5));
    list->clear();
    EXPECT_EQ(list->size(), 0);
    EXPECT_EQ(list->stateCount(), 0);
    // With the stored states gone, a state equal to one offered before is accepted again.
    EXPECT_TRUE(offer(*list, 1, box(0, 5)));
}

TEST_F(PassedWaitingLists, StatisticsGiveTheStoredAndTheWaitingStates) {
    auto simple = started(newSimplePassedWaitingList(0, 0));
    auto bits = started(newBitStateHashingPassedWaitingList(0));
    for (PassedWaitingList* list : {simple.get(), bits.get()}) {
        offer(*list, 1, box(0, 5));
        offer(*list, 2, box(0, 5));
        dbm::fed_t zone(3);
        int32_t i = 0;
        next(*list, zone, i);
    }
    auto& simpleFigures = dynamic_cast<StatisticsProvider&>(*simple);
    // For the simple list, statistic 1 is the two stored states and statistic 2 the one still
    // waiting after next; index 3 throws Bug.
    EXPECT_EQ(simpleFigures.getStatistic(1), 2);
    EXPECT_EQ(simpleFigures.getStatistic(2), 1);
    EXPECT_THROW(simpleFigures.getStatistic(3), Bug);
    auto& bitFigures = dynamic_cast<StatisticsProvider&>(*bits);
    // The bit-state list has only statistic 1, here matching the one state left waiting; index 2
    // already throws Bug.
    EXPECT_EQ(bitFigures.getStatistic(1), 1);
    EXPECT_THROW(bitFigures.getStatistic(2), Bug);
}

TEST_F(PassedWaitingLists, BitStateListsKeepExploredStatesAsBits) {
    auto list = started(newBitStateHashingPassedWaitingList(1));
    // The bit-state list cannot enumerate and answers a null source.
    EXPECT_EQ(list->enumerate(), nullptr);
    EXPECT_TRUE(offer(*list, 1, box(0, 5)));
    EXPECT_FALSE(offer(*list, 1, box(1, 2))) << "covered by a waiting state";
    EXPECT_EQ(drain(*list), std::vector<int32_t>{1});
    // Once explored, a state is kept only as a bit, so stateCount drops to 0.
    EXPECT_EQ(list->stateCount(), 0);

    // Explored: accepted again, but not explored again.
    EXPECT_TRUE(offer(*list, 1, box(0, 5)));
    // The re-offered state does wait (size 1), but get skips it on finding its bit.
    EXPECT_EQ(list->size(), 1);
    EXPECT_TRUE(drain(*list).empty());

    // Released with remove: no bit, so it is explored when met again.
    offer(*list, 2, box(0, 5));
    EXPECT_EQ(drain(*list, true), std::vector<int32_t>{2});
    offer(*list, 2, box(0, 5));
    EXPECT_EQ(drain(*list), std::vector<int32_t>{2});

    list->clear();
    offer(*list, 1, box(0, 5));
    EXPECT_EQ(drain(*list), std::vector<int32_t>{1}) << "clear forgets the bits";

    SymbolicState* s = state({p0, q0}, {7, 0}, box(0, 5));
    // add sets the bit directly, so the second add of the same state answers false and the later
    // offer of 7 is skipped as already explored.
    EXPECT_TRUE(list->add(s));
    EXPECT_FALSE(list->add(s));
    offer(*list, 7, box(0, 5));
    EXPECT_TRUE(drain(*list).empty());
}

TEST_F(PassedWaitingLists, BitTablesTakeBetweenFiveAndThirtyTwoBits) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{-3, 5},  {0, 5},   {4, 5},   {5, 5},
                                                            {12, 12}, {27, 27}, {32, 32}, {33, 32}};
    for (const auto& [requested, bits] : cases) {
        BitStateTable table;
        int32_t value = requested;
        table.setProperty(keys::passedSize, &value);
        EXPECT_EQ(table.getBits(), bits) << requested;
    }
    BitStateTable table;
    int32_t six = 6;
    table.setProperty(keys::passedSize, &six);
    table.allocate();
    // The index expression evaluates to 63, the last index of the 64-entry table that six bits
    // give.
    table.set(63 >> 0 & 63);
    table.setProperty(keys::passedSize, &six);
    EXPECT_TRUE(table.isAllocated());
    EXPECT_TRUE(table.test(63)) << "the same size keeps the bits";
    int32_t seven = 7;
    table.setProperty(keys::passedSize, &seven);
    // A different size drops the allocation. With seven bits, any index stays below 2^7 = 128.
    EXPECT_FALSE(table.isAllocated());
    SymbolicState* s = state({p0, q0}, {7, 0}, box(0, 5));
    EXPECT_LT(table.indexOf(s), 128u);
}

TEST_F(PassedWaitingLists, TheOptionsChooseTheList) {
    struct Case {
        int32_t representation, order;
        const char* error;
        bool bitState;
        uint32_t statesAfterTwoDisjointZones;
        bool progressMeasures = false;
    };
    // Representation 2 gives the bit-state list, and progress measures turn any other
    // representation into a sweep-line list. The last field is the stored count after two disjoint
    // zones at one discrete state: 2 for representations 0 and 1, 1 for 3, and 0 for the bit-state
    // list.
    const Case cases[] = {
        {0, 0, nullptr, false, 2},
        {1, 1, nullptr, false, 2},
        {1, 4, nullptr, false, 2},
        {3, 2, nullptr, false, 1},
        {2, 0, nullptr, true, 0},
        {2, 3, nullptr, true, 0},
        {1, 0, nullptr, false, 2, true},
        {3, 1, nullptr, false, 1, true},
        {2, 1, nullptr, true, 0, true},
        {4, 0, "Representation not supported", false, 0},
        {-1, 0, "Representation not supported", false, 0},
        {4, 7, "Representation not supported", false, 0},
        {0, 5, "Order not supported", false, 0},
        {-1, 7, "Order not supported", false, 0},
        {0, -1, "Order not supported", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.representation) + "/" + std::to_string(c.order) +
                     (c.progressMeasures ? " with progress" : ""));
        const auto measures =
            c.progressMeasures ? tensAndUnits() : std::vector<System::ProgressMeasure>{};
        if (c.error != nullptr) {
            try {
                // Construction alone is expected to throw. delete only runs when it does not, so
                // no list is left behind before ADD_FAILURE.
                delete newPassedWaitingListFor(c.representation, c.order, measures);
                ADD_FAILURE() << "no Bug";
            } catch (const Bug& bug) {
                EXPECT_EQ(std::string(bug.what()), c.error);
            }
            continue;
        }
        auto list = started(newPassedWaitingListFor(c.representation, c.order, measures));
        EXPECT_EQ(dynamic_cast<BitStateHashingPassedWaitingList*>(list.get()) != nullptr,
                  c.bitState);
        const bool sweepLine = !c.bitState && c.progressMeasures;
        EXPECT_EQ(dynamic_cast<SharedSweepLinePassedWaitingList*>(list.get()) != nullptr,
                  sweepLine);
        offer(*list, 1, box(0, 1));
        offer(*list, 1, box(3, 4));
        // A sweep-line list is read through statistic 1, which counts stored states in the
        // sweep-line tests, instead of through stateCount.
        const int32_t stored = sweepLine ? dynamic_cast<StatisticsProvider&>(*list).getStatistic(1)
                                         : list->stateCount();
        EXPECT_EQ(stored, static_cast<int32_t>(c.statesAfterTwoDisjointZones));
    }
}

// Tens and units of i: 13 and 12 go after 11, in the order of their
// progress, whatever their order of arrival; another 11 (another zone, equal
// progress) waits in the layer being explored. Layers behind leave memory.
TEST_F(PassedWaitingLists, SweepLineLayersGoByProgress) {
    auto list = started(newSharedSweepLinePassedWaitingList(0, 0, tensAndUnits()));
    auto& figures = dynamic_cast<StatisticsProvider&>(*list);
    offer(*list, 11, box(0, 5));
    dbm::fed_t zone(3);
    int32_t i = 0;
    ASSERT_TRUE(next(*list, zone, i));
    EXPECT_EQ(i, 11);
    // 13 and 12 are offered after 11 has been taken. Then 11 at box(7, 8) is a new zone with 11's
    // progress.
    for (int32_t successor : {13, 12}) offer(*list, successor, box(0, 5));
    offer(*list, 11, box(7, 8));
    EXPECT_EQ(list->size(), 3);
    // Four states are stored (the explored 11, 13, 12 and the second 11) and three are waiting.
    EXPECT_EQ(figures.getStatistic(1), 4);
    EXPECT_EQ(figures.getStatistic(2), 3);
    ASSERT_TRUE(next(*list, zone, i));
    EXPECT_EQ(i, 11);
    EXPECT_EQ(zone.relation(box(7, 8)), dbm::Equal);
    ASSERT_TRUE(next(*list, zone, i));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(figures.getStatistic(1), 2) << "the layer of both 11 is flushed";
    EXPECT_EQ(drain(*list), std::vector<int32_t>{13});
    // Taking 13 flushes the layer of 12, so nothing stays stored.
    EXPECT_EQ(figures.getStatistic(1), 0);
    EXPECT_EQ(list->stateCount(), 0);
    EXPECT_TRUE(offer(*list, 11, box(0, 5))) << "a deleted state is new again";
}

// From 11, 20 does not dominate (1, 1): it is kept, persistent, in a layer
// of its own before the current one, explored once the layers ahead are
// exhausted, and stays after release with remove.
TEST_F(PassedWaitingLists, SweepLineStatesOfRegressTransitionsPersist) {
    auto list = started(newSharedSweepLinePassedWaitingList(1, 0, tensAndUnits()));
    auto& figures = dynamic_cast<StatisticsProvider&>(*list);
    offer(*list, 11, box(0, 5));
    dbm::fed_t zone(3);
    int32_t i = 0;
    next(*list, zone, i);
    // 20 measures (2, 0) and 12 measures (1, 2) against 11's (1, 1). So 12 goes to a layer ahead
    // and 20 to a persistent layer behind, which is why 12 comes out first.
    offer(*list, 20, box(0, 5));
    offer(*list, 12, box(0, 5));
    EXPECT_EQ(drain(*list, true), (std::vector<int32_t>{12, 20}));
    EXPECT_EQ(figures.getStatistic(1), 1) << "only the persistent state";
    // box(1, 2) at 20 is covered by the persistent state and refused. State 12 was deleted with
    // its layer, so it is accepted.
    EXPECT_FALSE(offer(*list, 20, box(1, 2)));
    EXPECT_TRUE(offer(*list, 12, box(1, 2)));
    EXPECT_EQ(drain(*list), std::vector<int32_t>{12}) << "placed from the first layer on";

    list->clear();
    EXPECT_EQ(list->size(), 0);
    EXPECT_EQ(figures.getStatistic(1), 1) << "clear keeps what persists";
}

// Breadth first asks the set to reuse keys. A state that covers an explored
// state waiting for its layer's flush must still be explored.
TEST_F(PassedWaitingLists, SweepLineStatesCoveringExploredOnesAreExplored) {
    for (int32_t setKind : {0, 1}) {
        SCOPED_TRACE(setKind);
        // The true argument turns on key reuse, as breadth first asks; set kinds 0 and 1 must
        // behave alike.
        auto list = started(newSharedSweepLinePassedWaitingList(0, setKind, tensAndUnits()), true);
        offer(*list, 11, box(0, 5));
        dbm::fed_t zone(3);
        int32_t i = 0;
        next(*list, zone, i);
        // box(1, 2) lies inside the explored box(0, 5). box(0, 9) covers both and must come out as
        // new.
        offer(*list, 11, box(1, 2));
        EXPECT_TRUE(offer(*list, 11, box(0, 9)));
        ASSERT_TRUE(next(*list, zone, i));
        EXPECT_EQ(zone.relation(box(0, 9)), dbm::Equal);
        // Only box(0, 9) is handed out; the earlier box(1, 2) never comes out of next.
        EXPECT_FALSE(next(*list, zone, i));
    }
}

TEST_F(PassedWaitingLists, SweepLinePrunesAndRefusesWhatItCannotDo) {
    useCostHook();
    auto list = started(newSharedSweepLinePassedWaitingList(0, 0, tensAndUnits()));
    list->setProperty(keys::pruning,
                      reinterpret_cast<void*>(+[](SymbolicState* s) { return s->metas[1]; }));
    int32_t bound = 10;
    list->setProperty(keys::minCost, &bound);
    const uint32_t pooled = system->pooledStateCount();
    // Cost 10 meets the bound of 10, so put refuses the state and returns it to the pool; cost 9
    // passes.
    EXPECT_FALSE(offer(*list, 1, box(0, 5), 10));
    EXPECT_EQ(system->pooledStateCount(), pooled + 1) << "released";
    EXPECT_TRUE(offer(*list, 1, box(0, 5), 9));

    // The sweep-line list offers no enumeration, no add and no third statistic. Its factory
    // answers null for set kind 2 or order 3.
    EXPECT_EQ(list->enumerate(), nullptr);
    SymbolicState* s = state({p0, q0}, {7, 0}, box(0, 5));
    const auto bug = fixture::thrown<Bug>([&] { list->add(s); });
    ASSERT_TRUE(bug);
    EXPECT_EQ(std::string(bug->what()), "Not implemented");
    EXPECT_THROW(dynamic_cast<StatisticsProvider&>(*list).getStatistic(3), Bug);
    EXPECT_EQ(newSharedSweepLinePassedWaitingList(0, 2, tensAndUnits()), nullptr);
    EXPECT_EQ(newSharedSweepLinePassedWaitingList(3, 0, tensAndUnits()), nullptr);
}

TEST_F(PassedWaitingLists, AGuardedProgressMeasureIsMinusInfinityWhereItsGuardFails) {
    struct Visits : ExpressionVisitor {
        void visitConstant(Constant* c) override { values.push_back(c->getValue()); }
        std::vector<int32_t> values;
    };
    SymbolicState* s = state({p0, q0}, {0, 0}, box(0, 5));
    for (const auto& [guard, value] :
         std::vector<std::pair<int32_t, int32_t>>{{0, -1073741823}, {1, 5}, {-2, 5}}) {
        base::Ref<ProgressExpression> measure(new ProgressExpression(constant(guard), constant(5)));
        EXPECT_EQ(measure->evaluate(s), value) << guard;
        // Built from constants only, the expression is trivial. A visitor sees the guard's
        // constant first, then the value's.
        EXPECT_TRUE(measure->isTrivial());
        Visits visits;
        measure->accept(&visits);
        EXPECT_EQ(visits.values, (std::vector<int32_t>{guard, 5}));
    }
}

// Two lists over one combined store: each covers and deletes only its own
// states.
TEST_F(PassedWaitingLists, CombinedStoreListsKeepTheirStatesUnderTheirOwners) {
    base::Ref<CSS> css(new CSS(true));
    auto first = started(new CSSPassedWaitingList(css.get(), new QueueOrder<StateKey>()));
    auto second = started(new CSSPassedWaitingList(css.get(), new QueueOrder<StateKey>()));
    // Both lists share one combined store. The same zone is therefore new to the second list but
    // covered within the first.
    EXPECT_TRUE(offer(*first, 1, box(1, 2)));
    EXPECT_TRUE(offer(*second, 1, box(1, 2)));
    EXPECT_FALSE(offer(*first, 1, box(1, 2)));

    SymbolicState* passed = state({p0, q0}, {2, 0}, box(0, 5));
    // add stores a state without queueing it: the store then holds 2 states while only 1 waits.
    EXPECT_TRUE(first->add(passed));
    EXPECT_FALSE(first->add(passed));
    EXPECT_EQ(first->size(), 1);
    EXPECT_EQ(first->stateCount(), 2);

    EXPECT_TRUE(offer(*first, 1, box(0, 9))) << "frees the waiting state it covers";
    // The covered box(1, 2) is replaced, not added to. Size and stateCount stay at 1 and 2, and
    // next yields box(0, 9) alone.
    EXPECT_EQ(first->size(), 1);
    EXPECT_EQ(first->stateCount(), 2);
    dbm::fed_t zone(3);
    int32_t i = 0;
    ASSERT_TRUE(next(*first, zone, i));
    EXPECT_EQ(zone.relation(box(0, 9)), dbm::Equal);
    EXPECT_FALSE(next(*first, zone, i));

    EXPECT_EQ(enumerated(*first), (std::multiset<int32_t>{1, 2}));
    auto& figures = dynamic_cast<StatisticsProvider&>(*first);
    // Statistic 1 counts the two stored states and statistic 2 the waiting ones, none left after
    // next.
    EXPECT_EQ(figures.getStatistic(1), 2);
    EXPECT_EQ(figures.getStatistic(2), 0);
    EXPECT_THROW(figures.getStatistic(3), Bug);

    first->clear();
    // Clearing the first list deletes only its own entries from the shared store.
    EXPECT_EQ(first->stateCount(), 0);
    EXPECT_EQ(second->stateCount(), 1);
    EXPECT_EQ(second->size(), 1);
}

// The compact store tells an equal zone from an included one only by
// decoding: a cheaper state frees the entry of an equal zone, not a larger
// one.
TEST_F(PassedWaitingLists, CombinedStoreCostsFreeOnlyEntriesOfEqualZones) {
    useCostHook();
    auto list = started(new CSSPassedWaitingList(new CSS(true), new QueueOrder<StateKey>()));
    EXPECT_TRUE(offer(*list, 1, box(0, 5), 5));
    EXPECT_FALSE(offer(*list, 1, box(1, 2), 5)) << "included, not cheaper";
    EXPECT_TRUE(offer(*list, 1, box(1, 2), 3)) << "included, cheaper";
    EXPECT_EQ(list->stateCount(), 2) << "the larger entry stays";
    // Trace of stateCount so far: (0,5) at cost 5 plus (1,2) at cost 3 make 2. Here (0,5) at cost
    // 4 replaces the equal zone at cost 5, still 2. The same offer again is refused, and (0,5) at
    // cost 3 leaves a single entry.
    EXPECT_TRUE(offer(*list, 1, box(0, 5), 4));
    EXPECT_EQ(list->stateCount(), 2) << "the equal, dearer entry goes";
    EXPECT_FALSE(offer(*list, 1, box(0, 5), 4));
    EXPECT_TRUE(offer(*list, 1, box(0, 5), 3));
    EXPECT_EQ(list->stateCount(), 1) << "equal and larger entries, not cheaper, go";
}

TEST_F(PassedWaitingLists, TheCombinedStoreHullListKeepsOneHullPerDiscreteState) {
    auto list = started(new CHPassedWaitingList(new CSS(true), new QueueOrder<StateKey>()));
    EXPECT_TRUE(offer(*list, 1, box(0, 1)));
    EXPECT_TRUE(offer(*list, 1, box(3, 4)));
    // The two disjoint boxes at one discrete state merge into one stored hull, which contains
    // box(1, 2).
    EXPECT_FALSE(offer(*list, 1, box(1, 2))) << "inside the hull";
    EXPECT_EQ(list->stateCount(), 1);
    dbm::fed_t zone(3);
    int32_t i = 0;
    ASSERT_TRUE(next(*list, zone, i));
    // The waiting state handed out is the hull, a strict superset of each offered box.
    EXPECT_EQ(zone.relation(box(0, 1)), dbm::Superset);
    EXPECT_EQ(zone.relation(box(3, 4)), dbm::Superset);
    EXPECT_FALSE(next(*list, zone, i)) << "the first entry's key is skipped";
    // box(0, 9) reaches past the hull, so it is accepted, and there is still only one stored
    // entry.
    EXPECT_TRUE(offer(*list, 1, box(0, 9)));
    EXPECT_EQ(list->stateCount(), 1);
}

}  // namespace
