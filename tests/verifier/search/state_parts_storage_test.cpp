/*
 * Checks the discrete comparison of StatePartsStorage, with and without compression. sameDiscrete
 * tells whether stored parts share a probe's locations and integers, whatever their zones. A match
 * remembered from one stored state must not make stored states of another discrete part compare
 * equal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "state_set_fixture.h"
#include "verifier/search/state_parts_storage.h"

namespace {

using fixture::box;

using StateParts = fixture::StateSetTest;

// A match found for one stored state vouches for stored states of the same
// discrete part only; the others are still told apart.
TEST_F(StateParts, AMatchStandsOnlyForTheDiscretePartItWasFoundFor) {
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "compressing" : "plain");
        StatePartsStorage storage;
        storage.build(reduce);
        const std::vector<StoredStateParts> stored = {
            storage.store(*state({p0, q0}, {1, 2}, box(0, 5))),
            storage.store(*state({p0, q0}, {1, 3}, box(0, 5))),
            storage.store(*state({p1, q0}, {1, 2}, box(0, 5))),
            storage.store(*state({p0, q0}, {1, 2}, box(1, 2))),
        };
        // Stored states 0 and 3 differ from the probe only in zone; state 1 differs in j and state
        // 2 in P's location.
        const bool expected[] = {true, false, false, true};

        SymbolicState* probe = state({p0, q0}, {1, 2}, box(3, 4));
        DiscreteMatch match;
        EXPECT_FALSE(storage.sameDiscrete(stored[1], *probe, match));
        EXPECT_FALSE(match.found);
        // The second pass starts with match already found, so a remembered match must not carry
        // over to states 1 and 2.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t k = 0; k < stored.size(); ++k) {
                EXPECT_EQ(storage.sameDiscrete(stored[k], *probe, match), expected[k])
                    << "pass " << pass << ", stored state " << k;
            }
        }
        EXPECT_TRUE(match.found);
        for (const StoredStateParts& parts : stored) storage.release(parts);
    }
}

}  // namespace
