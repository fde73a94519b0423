// The models of tests/models explored through the stages and lists as the
// model checker puts them together: symmetry reduction keeps the reachable
// states up to permutation and stores fewer; the sweep line keeps the
// reachable states and stores fewer at once; the combined store stores what
// the passed/waiting lists store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "exploration_fixture.h"
#include "exploration_loop.h"
#include "verifier/model/location.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/css_passed_waiting_list.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/extrapolation_info.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/queue_order.h"
#include "verifier/search/simple_passed_waiting_list.h"
#include "verifier/search/symmetry_filter.h"

namespace {

namespace keys = pipeline::keys;
using fixture::CompiledFile;
using Discrete = fixture::Exploration::Discrete;

using ModelExplorationTest = fixture::ExplorationTest;

struct Explored {
    bool complete;  // not stopped at the limit
    std::set<Discrete> reached;
    int32_t stored;
    int32_t peak;
};

// A model of tests/models, analysed as the model checker does before it
// explores.
struct Analysed : CompiledFile {
    explicit Analysed(const std::string& file) : CompiledFile(file) { system->analyse(); }
};

// Explores the model into the list (owned) with extrapolation, after the
// symmetry filter when asked, until more than limit states are stored; the
// search order is breadth first when reuseKeys is set.
Explored explore(CompiledFile& model, PassedWaitingList* list, bool symmetry = false,
                 bool reuseKeys = false, int32_t limit = 10000) {
    std::vector<fixture::Exploration::PairFilter*> stages;
    if (symmetry) stages.push_back(new SymmetryFilter());
    stages.push_back(new ExtrapolationFilter());
    fixture::Exploration exploration(model.system.get(), stages, nullptr, list);
    ExtrapolationInfo property;
    exploration.components().setProperty(keys::expressionInfo, &property);
    exploration.components().setProperty(keys::scalarsetInfo, &model.compiler->getScalarsetInfo());
    exploration.components().setProperty(keys::reuseKeys, &reuseKeys);
    const bool complete = exploration.run(limit);
    return {complete, exploration.reached, exploration.storedStates(), exploration.peakStored};
}

// Each state's locations as "template.location", sorted: the same for all
// states that differ by a permutation of interchangeable processes.
std::set<std::vector<std::string>> orbits(const System& system, const std::set<Discrete>& reached) {
    std::set<std::vector<std::string>> out;
    for (const Discrete& state : reached) {
        std::vector<std::string> names;
        for (uint32_t p = 0; p < state.locations.size(); ++p) {
            const Location* location = system.getLocations().at(int32_t(state.locations[p]));
            names.push_back(system.getProcesses()[p]->templateName + "." + location->name);
        }
        std::sort(names.begin(), names.end());
        out.insert(names);
    }
    return out;
}

int64_t most(const std::set<std::vector<std::string>>& orbits, const std::string& name) {
    int64_t best = 0;
    for (const std::vector<std::string>& orbit : orbits) {
        best = std::max(best, static_cast<int64_t>(std::count(orbit.begin(), orbit.end(), name)));
    }
    return best;
}

// Mutual exclusion holds, and the section is reached.
TEST_F(ModelExplorationTest, SymmetryReductionKeepsTheReachableStatesUpToPermutation) {
    Analysed model("fischer_symmetric.tm");
    const Explored plain = explore(model, newSimplePassedWaitingList(0, 0));
    const Explored reduced = explore(model, newSimplePassedWaitingList(0, 0), true);
    ASSERT_TRUE(plain.complete && reduced.complete);
    const auto reachable = orbits(*model.system, plain.reached);
    EXPECT_EQ(orbits(*model.system, reduced.reached), reachable);
    EXPECT_EQ(most(reachable, "P.cs"), 1);
    EXPECT_LT(reduced.stored, plain.stored);
    EXPECT_LT(reduced.reached.size(), plain.reached.size());
}

// The progress measure of the assembly line is fed + done (integers 0, 1).
TEST_F(ModelExplorationTest, TheSweepLineKeepsTheReachableStatesAndStoresFewerAtOnce) {
    Analysed model("assembly.tm");
    const auto& measures = model.system->progressMeasures;
    ASSERT_EQ(measures.size(), 1u);
    for (const int32_t order : {0, 1}) {
        SCOPED_TRACE(order);
        const bool breadthFirst = order == 0;
        const Explored all = explore(model, newPassedWaitingListFor(1, order), false, breadthFirst);
        const Explored swept =
            explore(model, newPassedWaitingListFor(1, order, measures), false, breadthFirst);
        ASSERT_TRUE(all.complete && swept.complete);
        EXPECT_EQ(swept.reached, all.reached);
        EXPECT_LT(swept.peak, all.peak);
        bool batchDone = false;
        for (const Discrete& state : all.reached) {
            EXPECT_LE(state.integers[1], state.integers[0]) << "done <= fed";
            batchDone |= state.integers[1] == 4;
        }
        EXPECT_TRUE(batchDone);
    }
}

// Over exact sets both explore in the same order, so they store the same
// states at every step: a model too large to explore to the end in a test
// is compared up to the limit. Over convex hulls the lists queue an
// enlarged state at another place, so only whole explorations compare.
TEST_F(ModelExplorationTest, TheCombinedStoreStoresWhatThePassedWaitingListsStore) {
    const int32_t limit = 2000;
    for (const auto& entry : std::filesystem::directory_iterator(TEMPRA_TEST_MODELS)) {
        if (entry.path().extension() != ".tm") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        Analysed model(file);
        for (const bool hull : {false, true}) {
            SCOPED_TRACE(hull ? "convex hull" : "exact");
            const Explored simple =
                explore(model, newSimplePassedWaitingList(0, hull ? 1 : 0), false, false, limit);
            if (hull && !simple.complete) continue;
            auto* order = new QueueOrder<StateKey>();
            CSS* css = new CSS(true);
            const Explored combined = explore(
                model,
                hull ? new CHPassedWaitingList(css, order) : new CSSPassedWaitingList(css, order),
                false, false, limit);
            EXPECT_EQ(combined.complete, simple.complete);
            EXPECT_EQ(combined.stored, simple.stored);
            EXPECT_EQ(combined.reached, simple.reached);
        }
    }
}

}  // namespace
