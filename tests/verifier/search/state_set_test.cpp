/*
 * Checks behaviour that every exact state set kind shares, with forEachKind running each check on
 * a fresh prepared set of each kind. The checks cover add and contains under zone inclusion,
 * locking and unlocking keys, and removing stored states that a new one covers. They also cover
 * handing locked keys to covering states when keys are reused, remove and retrieve on locked keys,
 * clear with marked and locked states, enumeration while removing, retrieval, empty zones and
 * clone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "base/ref.h"
#include "state_set_fixture.h"
#include "verifier/model/system.h"

namespace {

using fixture::box;
using Set = StateSet<StateKey>;

class StateSets : public fixture::StateSetTest {
protected:
    // Runs the check on a prepared, empty set of every exact kind.
    template <typename Check>
    void forEachKind(bool reuseKeys, Check check) {
        for (const fixture::SetKind& kind : fixture::exactSetKinds()) {
            SCOPED_TRACE(kind.name);
            std::unique_ptr<Set> set(fixture::prepared(kind.make(), system, reuseKeys));
            check(*set);
        }
    }

    // The two discrete parts the tests use, with a zone each.
    SymbolicState* atP0(const dbm::fed_t& zone) { return state({p0, q0}, {1, 2}, zone); }
    SymbolicState* atP1(const dbm::fed_t& zone) { return state({p1, q0}, {1, 2}, zone); }
};

// next writes the following key and returns false after the last one.
std::vector<StateKey> keysOf(Set& set) {
    base::Ref<Enumerator<StateKey>> keys(set.enumerate());
    std::vector<StateKey> all;
    for (StateKey key = nullptr; keys->next(key);) all.push_back(key);
    return all;
}

TEST_F(StateSets, AStateIsAddedOnceAndThenContained) {
    forEachKind(false, [&](Set& set) {
        // The key is preset to the set's address as a marker, and an add without a lock must leave
        // it untouched.
        StateKey key = &set;
        EXPECT_FALSE(set.contains(atP0(box(0, 5))));
        EXPECT_EQ(set.add(atP0(box(0, 5)), false, key, false), Set::added);
        EXPECT_EQ(key, &set) << "no key without a lock";
        EXPECT_EQ(set.add(atP0(box(0, 5)), false, key, false), 0);
        EXPECT_TRUE(set.contains(atP0(box(0, 5))));
        // [1, 2] lies inside [0, 5], so it is covered; a state at the other location or with a
        // different j is not.
        EXPECT_TRUE(set.contains(atP0(box(1, 2))));
        EXPECT_FALSE(set.contains(atP1(box(0, 5))));
        EXPECT_FALSE(set.contains(state({p0, q0}, {1, 3}, box(0, 5))));
        EXPECT_EQ(set.size(), 1u);
    });
}

TEST_F(StateSets, ALockedKeyStaysLockedByOneHolder) {
    forEachKind(false, [&](Set& set) {
        StateKey key = nullptr;
        EXPECT_EQ(set.add(atP0(box(0, 5)), true, key, false), Set::added | Set::locked);
        ASSERT_NE(key, nullptr);
        StateKey other = nullptr;
        // Adding a stored state again gives 0 and no key, so only the first holder owns the lock.
        EXPECT_EQ(set.add(atP0(box(0, 5)), true, other, false), 0);
        EXPECT_EQ(other, nullptr);
        EXPECT_TRUE(set.isMember(key));
        set.unlock(key);
        EXPECT_TRUE(set.isMember(key)) << "unlocking keeps a member";
        EXPECT_EQ(set.size(), 1u);
    });
}

// The covered entries lie between kept ones of the same discrete part.
TEST_F(StateSets, AStateThatCoversStoredOnesRemovesThem) {
    forEachKind(false, [&](Set& set) {
        StateKey key = nullptr;
        // Disjoint boxes at 1, 6, 3 and 8 plus one P1 state make five entries. [0, 5] covers [1,
        // 2] and [3, 4], so two entries go and one comes, leaving 4.
        for (const int32_t low : {1, 6, 3, 8}) set.add(atP0(box(low, low + 1)), false, key, false);
        set.add(atP1(box(1, 2)), false, key, false);
        EXPECT_EQ(set.size(), 5u);
        EXPECT_EQ(set.add(atP0(box(0, 5)), false, key, false), Set::added);
        EXPECT_EQ(set.size(), 4u);
        EXPECT_EQ(keysOf(set).size(), 4u);
        EXPECT_TRUE(set.contains(atP1(box(1, 2))));
        EXPECT_TRUE(set.contains(atP0(box(6, 7))));
        EXPECT_TRUE(set.contains(atP0(box(8, 9))));
        // [4, 7] lies inside neither [0, 5] nor [6, 7].
        EXPECT_FALSE(set.contains(atP0(box(4, 7))));
    });
}

// A waiting state A (its key locked) is covered by a new, larger state B.
TEST_F(StateSets, WithKeyReuseTheCoveringStateTakesOverTheLockedKey) {
    forEachKind(true, [&](Set& set) {
        StateKey a = nullptr;
        ASSERT_EQ(set.add(atP0(box(1, 2)), true, a, false), Set::added | Set::locked);
        // b starts as a non-null marker so that the test can see add write nullptr: B gets no key
        // of its own.
        StateKey b = &set;
        EXPECT_EQ(set.add(atP0(box(0, 5)), true, b, false), Set::added);
        EXPECT_EQ(b, nullptr);
        // a now leads to B: it is still a member, the set has one entry, and that entry has B's
        // zone.
        EXPECT_TRUE(set.isMember(a));
        EXPECT_EQ(set.size(), 1u);
        EXPECT_EQ(retrieved(set, a)->zone.relation(box(0, 5)), dbm::Equal);

        // The key's holder unlocks B through it; B can then go at once.
        set.unlock(a);
        const std::vector<StateKey> members = keysOf(set);
        ASSERT_EQ(members.size(), 1u);
        set.remove(members[0]);
        EXPECT_EQ(set.size(), 0u);
    });
}

TEST_F(StateSets, WithoutKeyReuseTheCoveredLockedStateLeavesTheSet) {
    forEachKind(false, [&](Set& set) {
        StateKey a = nullptr;
        set.add(atP0(box(1, 2)), true, a, false);
        StateKey b = nullptr;
        // Without key reuse, B gets its own locked key and A leaves the members.
        EXPECT_EQ(set.add(atP0(box(0, 5)), true, b, false), Set::added | Set::locked);
        EXPECT_NE(b, a);
        EXPECT_FALSE(set.isMember(a));
        EXPECT_EQ(retrieved(set, a)->zone.relation(box(1, 2)), dbm::Equal)
            << "readable until unlocked";
        set.unlock(a);
        EXPECT_TRUE(set.isMember(b));
        set.unlock(b);
        EXPECT_EQ(set.size(), 1u);
    });
}

// Key reuse over a chain of waiting states: each covering state takes the
// key over from the one it covers, so one key leads through two forwards.
TEST_F(StateSets, ForwardedKeysLeadThroughAChainToTheLastCoveringState) {
    forEachKind(true, [&](Set& set) {
        StateKey a = nullptr, none = nullptr;
        set.add(atP0(box(2, 3)), true, a, false);
        // [1, 4] covers [2, 3], then [0, 5] covers [1, 4]; neither gets a key, and each time the
        // new state takes over a.
        set.add(atP0(box(1, 4)), true, none, false);
        set.add(atP0(box(0, 5)), true, none, false);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(set.size(), 1u);
        EXPECT_EQ(retrieved(set, a)->zone.relation(box(0, 5)), dbm::Equal);
        // Removing through a removes [0, 5], the last covering state, while a stays locked until
        // it is unlocked.
        set.remove(a);
        EXPECT_FALSE(set.isMember(a));
        EXPECT_EQ(set.size(), 0u);
        set.unlock(a);
    });
}

TEST_F(StateSets, RemovingALockedKeyKeepsItsStateReadableUntilUnlocked) {
    forEachKind(false, [&](Set& set) {
        StateKey locked = nullptr, free = nullptr;
        set.add(atP0(box(0, 5)), true, locked, false);
        // A removed locked key is no longer a member, yet it can be removed again and read. Only
        // unlock lets its state go, after which nothing at P0 is contained.
        set.add(atP1(box(0, 5)), true, free, false);
        set.unlock(free);
        set.remove(free);
        set.remove(locked);
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.isMember(locked));
        set.remove(locked);
        EXPECT_EQ(retrieved(set, locked)->location(0), p0);
        set.unlock(locked);
        EXPECT_FALSE(set.contains(atP0(box(0, 5))));
    });
}

TEST_F(StateSets, ClearKeepsMarkedAndLockedStatesAndMarksPassOnToCoveringStates) {
    forEachKind(false, [&](Set& set) {
        StateKey marked = nullptr, key = nullptr, locked = nullptr;
        // The last argument marks the state.
        set.add(atP0(box(1, 2)), true, marked, true);
        EXPECT_TRUE(set.isMarked(marked));
        set.unlock(marked);
        set.add(atP1(box(1, 2)), false, key, false);
        // Zero integers and q1 keep this state apart from the others.
        set.add(state({p0, q1}, {0, 0}, box(0, 1)), true, locked, false);
        // Covers the marked state without being marked itself.
        StateKey covering = nullptr;
        set.add(atP0(box(0, 5)), true, covering, false);
        // The covering state takes over the mark of the state it removed.
        EXPECT_TRUE(set.isMarked(covering));
        EXPECT_FALSE(set.isMarked(locked));
        set.unlock(covering);

        set.clear();
        // clear keeps the marked covering state and the locked one, and drops the unmarked,
        // unlocked P1 state.
        EXPECT_EQ(set.size(), 2u);
        EXPECT_TRUE(set.contains(atP0(box(0, 5))));
        EXPECT_TRUE(set.contains(state({p0, q1}, {0, 0}, box(0, 1))));
        EXPECT_FALSE(set.contains(atP1(box(1, 2))));
        set.unlock(locked);
        set.clear();
        // Once unlocked, the unmarked state goes too, and only the marked one stays.
        EXPECT_EQ(set.size(), 1u);
    });
}

TEST_F(StateSets, EnumerationYieldsEveryMemberOnceAndToleratesRemovingTheLastOne) {
    forEachKind(false, [&](Set& set) {
        EXPECT_TRUE(keysOf(set).empty());
        StateKey key = nullptr;
        for (int32_t k = 0; k < 50; ++k)
            set.add(state({p0, q0}, {k, 0}, box(0, k)), false, key, false);
        const std::vector<StateKey> all = keysOf(set);
        EXPECT_EQ(std::set<StateKey>(all.begin(), all.end()).size(), 50u);

        base::Ref<Enumerator<StateKey>> keys(set.enumerate());
        uint32_t seen = 0;
        // Each key is removed as soon as it is enumerated, the last one included.
        for (StateKey k = nullptr; keys->next(k); ++seen) set.remove(k);
        EXPECT_EQ(seen, 50u);
        EXPECT_EQ(set.size(), 0u);
    });
}

TEST_F(StateSets, RetrieveGivesBackTheStoredStateWithOneZone) {
    forEachKind(false, [&](Set& set) {
        // A trace index of 17 and mustStore 0 are not the defaults, so the checks show that
        // retrieve restores them too.
        SymbolicState* stored = state({p1, q1}, {-7, 100}, box(2, 3), {42, 5}, 17, 0);
        StateKey key = nullptr;
        set.add(stored, true, key, false);
        // This state is made outside the recorded ones, so the check releases it itself.
        SymbolicState* out = SymbolicState::create(system);
        out->zone = box(0, 9);
        // Starting from two DBMs shows that retrieve replaces the zone rather than adding to it.
        out->zone.unionWith(box(20, 30));
        set.retrieve(key, out);
        EXPECT_EQ(out->location(0), p1);
        EXPECT_EQ(out->location(1), q1);
        EXPECT_EQ(out->integers[i], -7);
        EXPECT_EQ(out->integers[j], 100);
        EXPECT_EQ(out->metas[m], 42);
        EXPECT_EQ(out->traceIndex, 17);
        EXPECT_EQ(out->mustStore, 0);
        EXPECT_EQ(out->zone.size(), 1u);
        EXPECT_EQ(out->zone.relation(box(2, 3)), dbm::Equal);
        out->release();
        set.unlock(key);
    });
}

TEST_F(StateSets, AStateWithoutValuationsIsNeverStored) {
    forEachKind(false, [&](Set& set) {
        dbm::fed_t empty(3);
        StateKey key = nullptr;
        // An empty zone is never stored and gives 0 even with a lock, yet it counts as contained
        // because it adds no valuation.
        EXPECT_EQ(set.add(atP0(empty), true, key, false), 0);
        EXPECT_TRUE(set.contains(atP0(empty)));
        EXPECT_EQ(set.size(), 0u);
    });
}

TEST_F(StateSets, CloneIsAnEmptySetOfTheSameKindAndConfiguration) {
    forEachKind(false, [&](Set& set) {
        StateKey key = nullptr;
        set.add(atP0(box(0, 5)), false, key, false);
        // The clone is empty and needs only start, not the system property, to accept states, so
        // its configuration came with it.
        std::unique_ptr<Set> copy(set.clone());
        EXPECT_EQ(typeid(*copy), typeid(set));
        EXPECT_EQ(copy->size(), 0u);
        copy->start();
        EXPECT_EQ(copy->add(atP0(box(0, 5)), true, key, false), Set::added | Set::locked);
        EXPECT_EQ(retrieved(*copy, key)->location(0), p0) << "the process count came along";
        copy->unlock(key);
    });
}

}  // namespace
