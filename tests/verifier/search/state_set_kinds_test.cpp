/*
 * Covers the points where the set kinds differ. On every exact kind, inclusion takes costs into
 * account, and every kind, convex hull included, ignores metas. The convex hull set merges a new
 * zone into the entry of the same discrete part as the hull of both, and rewrites the offered or
 * asked state's zone to that hull. It keeps or re-takes a locked entry's key when the entry grows,
 * and it ignores costs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "state_set_fixture.h"
#include "verifier/model/system.h"

namespace {

using fixture::box;
using Set = StateSet<StateKey>;

using StateSetKinds = fixture::StateSetTest;

// A stored state of zone [1, 4] and cost 5 meets a new state of the same
// discrete part.
TEST_F(StateSetKinds, InclusionWithCosts) {
    struct Case {
        const char* relation;
        dbm::fed_t zone;
        int32_t cost;
        bool covered;   // contains answers true and add answers 0
        uint32_t size;  // after the add
    };
    // The stored state is [1, 4] at cost 5. A new state is covered when its zone lies inside and
    // its cost is no lower. It replaces the stored state when its zone contains it at no higher
    // cost: [0, 5] at 4 leaves size 1, while [2, 3] at 4 is cheaper but smaller, so both stay.
    const Case cases[] = {
        {"different", box(5, 6), 5, false, 2},
        {"superset, dearer", box(0, 5), 6, false, 2},
        {"superset, as dear", box(0, 5), 5, false, 1},
        {"superset, cheaper", box(0, 5), 4, false, 1},
        {"subset, cheaper", box(2, 3), 4, false, 2},
        {"subset, as dear", box(2, 3), 5, true, 1},
        {"subset, dearer", box(2, 3), 6, true, 1},
        {"equal, cheaper", box(1, 4), 4, false, 1},
        {"equal, as dear", box(1, 4), 5, true, 1},
        {"equal, dearer", box(1, 4), 6, true, 1},
    };
    useCostHook();
    for (const fixture::SetKind& kind : fixture::exactSetKinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kind.name + ", " + c.relation);
            std::unique_ptr<Set> set(fixture::prepared(kind.make(), system));
            StateKey key = nullptr;
            // The arguments after the state are the lock flag, the key written when locked, and
            // the mark flag.
            set->add(state({p0, q0}, {0, 0}, box(1, 4), {0, 5}), false, key, false);
            SymbolicState* offered = state({p0, q0}, {0, 0}, c.zone, {0, c.cost});
            EXPECT_EQ(set->contains(offered), c.covered);
            // add answers 0 for a covered state and Set::added otherwise.
            EXPECT_EQ(set->add(offered, false, key, false), c.covered ? 0 : Set::added);
            EXPECT_EQ(set->size(), c.size);
        }
    }
}

TEST_F(StateSetKinds, StatesThatDifferOnlyInMetasAreOneState) {
    std::vector<fixture::SetKind> kinds = fixture::exactSetKinds();
    kinds.push_back(fixture::convexHullKind());
    for (const fixture::SetKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<Set> set(fixture::prepared(kind.make(), system));
        StateKey key = nullptr;
        set->add(state({p0, q0}, {3, 4}, box(0, 5), {1, 0}), false, key, false);
        // Only m differs, 1 against 2, so the second add finds the state already stored.
        EXPECT_EQ(set->add(state({p0, q0}, {3, 4}, box(0, 5), {2, 0}), false, key, false), 0);
    }
}

class ConvexHull : public fixture::StateSetTest {
protected:
    void SetUp() override {
        StateSetTest::SetUp();
        set.reset(fixture::prepared(fixture::convexHullKind().make(), system));
    }
    void TearDown() override {
        set.reset();
        StateSetTest::TearDown();
    }
    // The entry's zone, read back into a pool state.
    dbm::fed_t stored(StateKey key) { return retrieved(*set, key)->zone; }
    SymbolicState* at(const dbm::fed_t& zone) { return state({p0, q0}, {0, 0}, zone); }

    std::unique_ptr<Set> set;
};

dbm::fed_t hullOf(dbm::fed_t a, const dbm::fed_t& b) {
    a.convexUnionWithFederation(b);
    return a;
}

TEST_F(ConvexHull, AnEntryAbsorbsADisjointZoneAsTheHullOfBoth) {
    StateKey key = nullptr;
    set->add(at(box(0, 1)), false, key, false);
    SymbolicState* second = at(box(3, 4));
    StateKey absorbing = nullptr;
    // The disjoint zone is merged rather than stored apart: the set keeps one entry, whose key
    // comes back in absorbing.
    EXPECT_EQ(set->add(second, false, absorbing, false), Set::added);
    ASSERT_NE(absorbing, nullptr);
    EXPECT_EQ(set->size(), 1u);
    const dbm::fed_t hull = hullOf(box(0, 1), box(3, 4));
    EXPECT_EQ(stored(absorbing).relation(hull), dbm::Equal);
    // add also rewrites the offered state's zone to the hull, as a single DBM.
    EXPECT_EQ(second->zone.relation(hull), dbm::Equal) << "the state passed on is the hull";
    EXPECT_EQ(second->zone.size(), 1u);

    // box(0, 5) contains the hull of [0, 1] and [3, 4], so it replaces the entry under the same
    // key. After that, both a zone inside it and box(0, 5) itself are covered.
    EXPECT_EQ(set->add(at(box(0, 5)), false, key, false), Set::added);
    EXPECT_EQ(key, absorbing);
    EXPECT_EQ(stored(absorbing).relation(box(0, 5)), dbm::Equal) << "a larger zone replaces it";
    EXPECT_EQ(set->add(at(box(1, 2)), false, key, false), 0);
    EXPECT_EQ(set->add(at(box(0, 5)), false, key, false), 0);
}

TEST_F(ConvexHull, AnEnlargedEntryKeepsItsWaitingPositionOrIsLockedAgain) {
    StateKey waiting = nullptr;
    // While the entry waits locked, a merge returns its key without a new lock; once it is
    // unlocked, the next merge locks it again.
    ASSERT_EQ(set->add(at(box(0, 1)), true, waiting, false), Set::added | Set::locked);
    StateKey key = nullptr;
    EXPECT_EQ(set->add(at(box(3, 4)), true, key, false), Set::added) << "still waiting";
    EXPECT_EQ(key, waiting);
    set->unlock(waiting);
    EXPECT_EQ(set->add(at(box(6, 7)), true, key, false), Set::added | Set::locked);
    EXPECT_EQ(key, waiting);
    set->unlock(key);
}

TEST_F(ConvexHull, ContainsGrowsTheStateButNotTheEntry) {
    StateKey key = nullptr;
    set->add(at(box(0, 1)), true, key, false);
    SymbolicState* asked = at(box(3, 4));
    // The state is not contained, yet the asked state's zone comes back as the hull, while the
    // entry keeps [0, 1].
    EXPECT_FALSE(set->contains(asked));
    EXPECT_EQ(asked->zone.relation(hullOf(box(0, 1), box(3, 4))), dbm::Equal);
    EXPECT_EQ(stored(key).relation(box(0, 1)), dbm::Equal);
    EXPECT_TRUE(set->contains(at(box(0, 1))));
    EXPECT_FALSE(set->contains(at(box(0, 5))));
    set->unlock(key);
}

TEST_F(ConvexHull, CostsPlayNoPart) {
    useCostHook();
    StateKey key = nullptr;
    set->add(state({p0, q0}, {0, 0}, box(1, 4), {0, 5}), false, key, false);
    // An equal zone at a lower cost counts as covered here, unlike the exact kinds' "equal,
    // cheaper" case.
    EXPECT_EQ(set->add(state({p0, q0}, {0, 0}, box(1, 4), {0, 1}), false, key, false), 0);
}

}  // namespace
