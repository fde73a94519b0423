/*
 * Explores the models made by fixture::workers to the end under each representation, search order
 * and reduction level. explore builds an Exploration from ExplorationOptions and reports how many
 * states it took from the list, how many the list stores and how many it enumerates. The first
 * test compares each run with representation 0 in search order 0. The second runs bit-state
 * hashing (representation 2) and checks each state it explores against a StorageStateSet filled
 * from a full run's stored states.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bounded_models.h"
#include "exploration_fixture.h"
#include "exploration_loop.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/storage_state_set.h"

namespace {

using fixture::Exploration;
using fixture::ExplorationOptions;

using ExplorationToTheEnd = fixture::ExplorationTest;

// enumerated is -1 when the list cannot enumerate and -2 when it reads back two states with equal
// hashes.
struct Explored {
    uint64_t explored;
    int32_t stored;
    int64_t enumerated;
};

// Explores to the end; visit, when given, sees each state taken from the list.
Explored explore(System* system, const ExplorationOptions& options,
                 std::function<void(SymbolicState*)> visit = {}) {
    Exploration exploration(system, options);
    // The reached set is not needed here, so it is not built.
    exploration.recordsReached = false;
    exploration.visit = std::move(visit);
    // With no limit, run can only end by draining the list, so it must answer true.
    EXPECT_TRUE(exploration.run(Exploration::noLimit));
    return {exploration.explored, exploration.list->stateCount(),
            fixture::enumeratedStates(*exploration.list, system)};
}

struct Model {
    int32_t workers;
    int32_t limit;
};
// Pairs of worker count and limit given to fixture::workers.
const Model models[] = {{1, 3}, {2, 2}, {3, 1}};

std::string nameOf(const Model& model, const ExplorationOptions& options) {
    return std::to_string(model.workers) + " workers, limit " + std::to_string(model.limit) +
           ", representation " + std::to_string(options.representation) + ", order " +
           std::to_string(options.searchOrder) + ", reduction " +
           std::to_string(options.reductionLevel);
}

// The full and the compact representations store the same states in every
// search order, each enumerable once; one convex hull per discrete state
// stores no more.
TEST_F(ExplorationToTheEnd, RepresentationsAndOrdersStoreTheSameStates) {
    for (const Model model : models) {
        // The model tables are reset before each model is built, so tables from the previous model
        // do not carry over.
        fixture::resetModelTables();
        base::Ref<System> system = fixture::workers(model.workers, model.limit);
        for (int32_t reductionLevel : {0, 1}) {
            ExplorationOptions options;
            options.reductionLevel = reductionLevel;
            options.representation = 0;
            // The reference uses representation 0 and search order 0 at the same reduction level.
            const Explored reference = explore(system.get(), options);
            // For example, with 2 workers and limit 2 the reference must store more than 4 states.
            EXPECT_GT(reference.stored, model.workers * model.limit);
            for (int32_t representation : {0, 1, 3}) {
                for (int32_t order = 0; order <= 2; ++order) {
                    options.representation = representation;
                    options.searchOrder = order;
                    SCOPED_TRACE(nameOf(model, options));
                    const Explored run = explore(system.get(), options);
                    if (representation == 3) {
                        // Representation 3 may store fewer states, so it is only bounded by the
                        // reference.
                        EXPECT_LE(run.stored, reference.stored);
                    } else {
                        EXPECT_EQ(run.stored, reference.stored);
                    }
                    // Equality fails when the list cannot enumerate (-1) or reads back two states
                    // with equal hashes (-2).
                    EXPECT_EQ(run.enumerated, run.stored);
                }
            }
        }
    }
}

// Bit-state hashing compares passed states by their bit, not by inclusion,
// so it may explore a zone that an explored one includes; what it explores
// is reachable (the full representation's stored states cover it), and no
// bit index twice.
TEST_F(ExplorationToTheEnd, BitStateHashingExploresReachableStatesOncePerBit) {
    for (const Model model : models) {
        fixture::resetModelTables();
        base::Ref<System> system = fixture::workers(model.workers, model.limit);
        ExplorationOptions options;
        options.reductionLevel = 0;
        options.representation = 0;
        Exploration full(system.get(), options);
        full.recordsReached = false;
        ASSERT_TRUE(full.run(Exploration::noLimit));
        // Every state the full run stored is added, so contains tells whether an explored state is
        // among them.
        std::unique_ptr<StorageStateSet> reachable(newStorageStateSet());
        reachable->setProperty(pipeline::keys::system, system.get());
        reachable->start();
        std::unique_ptr<pipeline::Source<SymbolicStateReference*>> stored(full.list->enumerate());
        {
            PooledStateGuard state(SymbolicState::create(system.get()));
            StateKey key = nullptr;
            for (SymbolicStateReference* reference = nullptr; stored->get(reference);) {
                reference->retrieve(state.get());
                reachable->add(state.get(), false, key, false);
            }
        }

        // Representation 2 compares passed states by bit index.
        options.representation = 2;
        for (int32_t order = 0; order <= 2; ++order) {
            for (int32_t bits : {5, 20}) {
                options.searchOrder = order;
                options.hashBits = bits;
                SCOPED_TRACE(nameOf(model, options) + ", " + std::to_string(bits) + " bits");
                uint64_t uncovered = 0;
                const Explored run = explore(system.get(), options, [&](SymbolicState* s) {
                    // Counts the explored states that no state of the full run covers.
                    uncovered += !reachable->contains(s);
                });
                EXPECT_EQ(uncovered, 0u);
                // Each explored state has its own bit index, so with 5 bits at most 32 states are
                // explored.
                EXPECT_LE(run.explored, uint64_t{1} << bits);
                // Bit-state hashing keeps no states and cannot enumerate.
                EXPECT_EQ(run.stored, 0);
                EXPECT_EQ(run.enumerated, -1);
            }
        }
    }
}

}  // namespace
