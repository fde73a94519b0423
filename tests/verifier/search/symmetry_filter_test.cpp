// The symmetry filter: which element comes first by each criterion, every
// permutation of a state brought to one canonical state, and the location
// table it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "exploration_fixture.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/symmetry_filter.h"

namespace {

using fixture::zoneOf;
namespace keys = pipeline::keys;

using SymmetryFilterTest = fixture::ExplorationTest;

// Three interchangeable processes; last holds an element.
constexpr const char* threeProcesses = R"(
typedef scalar[3] id_t;
id_t last;
process P(const id_t i) {
    clock x;
    int[0,3] v;
    meta int[0,3] m;
    state A, B, C;
    init A;
}
system P;
)";

using Triple = std::array<int32_t, 3>;

// What a state of the model holds, by element: the local location index of
// P(e), v and m of P(e); the element in last; the zone as constraints
// between the clocks x of P(a) and P(b) (element numbers), on top of x >= 0.
struct Contents {
    // Local location indices 0, 1 and 2 stand for A, B and C, as text prints them.
    Triple locations = {0, 0, 0};
    int32_t last = 0;
    Triple v = {0, 0, 0};
    Triple m = {0, 0, 0};
    struct Constraint {
        int32_t a, b;
        int32_t bound;  // x(a) - x(b) <= bound
    };
    std::vector<Constraint> zone;
};

// Every pair of clocks equal.
const std::vector<Contents::Constraint> equalClocks = {{0, 1, 0}, {1, 0, 0}, {1, 2, 0}, {2, 1, 0}};

// Keeps the last state put into it, which the test then owns.
struct Keep : pipeline::Sink<TransitionPair> {
    // Takes the pair's state; the test must release it.
    bool put(TransitionPair* pair) override {
        state = pair->first;
        return true;
    }
    SymbolicState* state = nullptr;
};

class Symmetric {
public:
    // The filter needs the scalarset info and the system before start, and a sink to put into.
    Symmetric() : compiled(threeProcesses) {
        compiled.system->analyse();
        info = &compiled.model.compiler->getScalarsetInfo();
        filter.setProperty(keys::scalarsetInfo, const_cast<ScalarsetInfo*>(info));
        filter.setProperty(keys::system, compiled.system.get());
        filter.connect(&kept);
        filter.start();
    }

    const ElementRecord& element(int32_t e) const {
        // The model has one scalarset, id_t, so front() is it; elements[e] lists the cells, clocks
        // and processes that belong to element e.
        return info->getScalarsets().front().elements[e];
    }

    SymbolicState* make(const Contents& contents) {
        SymbolicState* state = compiled.system->getInitialState();
        // The single data cell of the scalarset is last, the variable holding an element.
        const int32_t lastCell = info->getScalarsets().front().data.at(0);
        state->integers[lastCell] = contents.last;
        std::vector<dbm::clock_constraint_t> constraints;
        for (int32_t e = 0; e < 3; ++e) {
            const ElementRecord& el = element(e);
            // Each element owns one process, P(e), found through its first location record.
            const Process& process = *compiled.system->getProcesses()[el.locations.at(0)];
            state->setLocation(process.index, process.getLocation(contents.locations[e]));
            state->integers[el.variables.at(0)] = contents.v[e];
            state->metas[el.metaVariables.at(0)] = contents.m[e];
        }
        for (const Contents::Constraint& c : contents.zone) {
            // Maps element numbers to the index of that element's clock x, giving x(a) - x(b) <=
            // bound.
            constraints.push_back({static_cast<uint32_t>(element(c.a).clocks.at(0)),
                                   static_cast<uint32_t>(element(c.b).clocks.at(0)),
                                   dbm::lessEqual(c.bound)});
        }
        // Replaces the initial zone completely; with no constraints only x >= 0 holds.
        state->zone = zoneOf(state->zone.getDimension(), constraints);
        return state;
    }

    // The filter's form of the state, which it owns.
    SymbolicState* canonical(SymbolicState* state) {
        TransitionPair pair(state, ConstEdgeArray::empty);
        // put must accept the pair; Keep then holds the state the filter passed on.
        EXPECT_TRUE(filter.put(&pair));
        return kept.state;
    }

    // What the state holds (but its zone).
    Contents read(const SymbolicState& state) const {
        Contents out;
        out.last = state.integers[info->getScalarsets().front().data.at(0)];
        for (int32_t e = 0; e < 3; ++e) {
            const ElementRecord& el = element(e);
            // The local index of the location where P(e) currently is.
            out.locations[e] = state.location(el.locations.at(0))->localIndex;
            out.v[e] = state.integers[el.variables.at(0)];
            out.m[e] = state.metas[el.metaVariables.at(0)];
        }
        return out;
    }

    fixture::CompiledModel compiled;
    const ScalarsetInfo* info;
    SymmetryFilter filter;

private:
    Keep kept;
};

std::string text(const Contents& c) {
    std::string out;
    for (int32_t e = 0; e < 3; ++e) {
        // "ABC" indexed by the local location index gives the letter.
        out += "P" + std::to_string(e) + "@" + "ABC"[c.locations[e]] + " v" +
               std::to_string(c.v[e]) + " m" + std::to_string(c.m[e]) + "; ";
    }
    return out + "last " + std::to_string(c.last);
}

TEST_F(SymmetryFilterTest, EachCriterionPutsTheElementItFavoursFirst) {
    Symmetric model;
    // Element 2 sits in C and stays last; elements 0 and 1 are compared.
    struct Case {
        const char* name;
        Contents before;
        Contents after;
    };
    // The zone defaults to all clocks equal, so only the criterion a case names can tell elements
    // apart.
    const auto at = [](Triple locations, int32_t last, Triple v, Triple m,
                       std::vector<Contents::Constraint> zone = equalClocks) {
        return Contents{locations, last, v, m, std::move(zone)};
    };
    // In the first case v alone would keep element 0 first (1 < 2), yet the locations swap the
    // elements and v moves with them: locations outrank variables.
    const Case cases[] = {
        {"the lower location", at({1, 0, 2}, 2, {1, 2, 0}, {0, 0, 0}),
         at({0, 1, 2}, 2, {2, 1, 0}, {0, 0, 0})},
        {"the element a variable holds", at({0, 0, 2}, 1, {2, 1, 0}, {0, 0, 0}),
         at({0, 0, 2}, 0, {1, 2, 0}, {0, 0, 0})},
        {"the lower variable", at({0, 0, 2}, 2, {3, 1, 0}, {1, 0, 0}),
         at({0, 0, 2}, 2, {1, 3, 0}, {0, 1, 0})},
        {"the lower meta variable", at({0, 0, 2}, 2, {1, 1, 0}, {3, 2, 0}),
         at({0, 0, 2}, 2, {1, 1, 0}, {2, 3, 0})},
        {"the clock that is lower throughout", at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0}, {{1, 0, -1}}),
         at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0}, {{0, 1, -1}})},
        {"nothing: clocks the zone does not order", at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0}, {}),
         at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0}, {})},
        {"nothing: equal elements keep their order", at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0}),
         at({0, 0, 2}, 2, {1, 1, 0}, {0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // make builds a fresh state, and the filter receives it inside the pair.
        SymbolicState* result = model.canonical(model.make(c.before));
        SymbolicState* expected = model.make(c.after);
        EXPECT_EQ(text(model.read(*result)), text(c.after));
        // read skips the zone, so the zone is compared on its own.
        EXPECT_EQ(result->zone.relation(expected->zone), dbm::Equal);
        result->release();
        expected->release();
    }
}

// Moves what element e holds to element permutation[e].
Contents permuted(const Contents& c, const Triple& permutation) {
    // With permutation {1, 2, 0}, what element 0 held moves to element 1, last = 0 becomes 1, and
    // a constraint (0, 1) becomes (1, 2).
    Contents out = c;
    out.last = permutation[c.last];
    for (int32_t e = 0; e < 3; ++e) {
        out.locations[permutation[e]] = c.locations[e];
        out.v[permutation[e]] = c.v[e];
        out.m[permutation[e]] = c.m[e];
    }
    for (Contents::Constraint& constraint : out.zone) {
        constraint.a = permutation[constraint.a];
        constraint.b = permutation[constraint.b];
    }
    return out;
}

TEST_F(SymmetryFilterTest, EveryPermutationOfAStateBecomesOneCanonicalState) {
    Symmetric model;
    // In each, every two elements are told apart by some criterion or hold
    // the same.
    const std::vector<std::pair<const char*, Contents>> states = {
        {"by locations", {{2, 0, 1}, 0, {1, 1, 1}, {0, 0, 0}, equalClocks}},
        {"by locations and variables", {{1, 0, 1}, 2, {2, 1, 3}, {0, 1, 0}, equalClocks}},
        {"by the element held", {{0, 0, 0}, 1, {1, 1, 1}, {0, 0, 0}, equalClocks}},
        {"by meta variables", {{0, 0, 0}, 0, {1, 1, 1}, {3, 1, 2}, equalClocks}},
        {"by clocks", {{0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}, {{0, 1, -1}, {1, 2, -2}}}},
    };
    std::vector<Triple> permutations;
    // Starting sorted, next_permutation visits all six orders of three elements.
    Triple p = {0, 1, 2};
    do {
        permutations.push_back(p);
    } while (std::next_permutation(p.begin(), p.end()));

    for (const auto& [name, contents] : states) {
        SCOPED_TRACE(name);
        // The canonical form of the unpermuted state is the reference that every permutation must
        // reach.
        SymbolicState* reference = model.canonical(model.make(contents));
        const std::string canonical = text(model.read(*reference));
        // A clone, because reference is still read below; a state that is already canonical must
        // come back unchanged.
        SymbolicState* again = model.canonical(reference->clone());
        EXPECT_EQ(text(model.read(*again)), canonical) << "a fixpoint";
        EXPECT_EQ(again->zone.relation(reference->zone), dbm::Equal);
        again->release();
        for (const Triple& permutation : permutations) {
            SCOPED_TRACE(text(permuted(contents, permutation)));
            SymbolicState* result = model.canonical(model.make(permuted(contents, permutation)));
            EXPECT_EQ(text(model.read(*result)), canonical);
            EXPECT_EQ(result->zone.relation(reference->zone), dbm::Equal);
            result->release();
        }
        reference->release();
    }
}

// Each process's peer holds an element. Two processes that point at each
// other agree once the elements are exchanged, so v decides; read as they
// stand, the peers would.
TEST_F(SymmetryFilterTest, AnElementsOwnCellHoldingAnElementIsReadAsIfExchanged) {
    fixture::CompiledModel compiled(R"(
typedef scalar[2] id_t;
process P(const id_t i) { id_t peer; int[0,3] v; state A; init A; }
system P;
)");
    compiled.system->analyse();
    const ScalarsetInfo& info = compiled.model.compiler->getScalarsetInfo();
    const ScalarsetRecord& ids = info.getScalarsets().front();
    // Each element owns two cells: peer first, then v.
    ASSERT_EQ(ids.elements[0].variables.size(), 2u);
    SymmetryFilter filter;
    filter.setProperty(keys::scalarsetInfo, const_cast<ScalarsetInfo*>(&info));
    filter.setProperty(keys::system, compiled.system.get());
    Keep kept;
    filter.connect(&kept);
    filter.start();
    const auto cell = [&](int32_t e, int32_t k) { return ids.elements[e].variables[k]; };
    for (const auto& [v, expected] :
         std::vector<std::pair<Triple, Triple>>{{{1, 2, 0}, {1, 2, 0}}, {{2, 1, 0}, {1, 2, 0}}}) {
        SymbolicState* state = compiled.system->getInitialState();
        // P(0)'s peer is 1 and P(1)'s peer is 0: they point at each other.
        state->integers[cell(0, 0)] = 1;
        state->integers[cell(1, 0)] = 0;
        state->integers[cell(0, 1)] = v[0];
        state->integers[cell(1, 1)] = v[1];
        TransitionPair pair(state, ConstEdgeArray::empty);
        filter.put(&pair);
        const SymbolicState* out = kept.state;
        EXPECT_EQ(out->integers[cell(0, 1)], expected[0]) << v[0] << "," << v[1];
        EXPECT_EQ(out->integers[cell(1, 1)], expected[1]);
        // Exchanging the elements maps each peer to the other element, so the values in the peer
        // cells stay the same.
        EXPECT_EQ(out->integers[cell(0, 0)], 1) << "still pointing at each other";
        EXPECT_EQ(out->integers[cell(1, 0)], 0);
        kept.state->release();
    }
}

TEST_F(SymmetryFilterTest, LocationsOfAProcessMustComeInLocalOrder) {
    fixture::CompiledModel compiled(threeProcesses);
    SymmetryFilter filter;
    // The compiled model lists its locations in local order, so setting the system alone passes
    // the check.
    EXPECT_NO_THROW(filter.setProperty(keys::system, compiled.system.get()));

    // A system with two locations, both belonging to the one process Q.
    base::Ref<System> shuffled(new System(2));
    shuffled->addProcess(base::Ref<Process>(new Process(2, "Q")));
    // The location with local index 1 is added before the one with index 0, so table order and
    // local order disagree.
    shuffled->getLocations().add(0, 1, "second", false, false);
    shuffled->getLocations().add(0, 0, "first", false, false);
    const auto bug =
        fixture::thrown<Bug>([&] { filter.setProperty(keys::system, shuffled.get()); });
    ASSERT_TRUE(bug);
    EXPECT_EQ(std::string(bug->what()), "Location index mismatch in SymmetryFilter");
}

}  // namespace
