// Processes (process sets member by member), their locations and edges,
// selections, progress measures and channel priorities.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compiler_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/clock_expression.h"
#include "verifier/model/location.h"
#include "verifier/model/trivial_expressions.h"

using namespace fixture;

namespace {

// Collects the names in the order getProcesses yields them, so a test can check the order in which
// process sets were expanded.
std::vector<std::string> processNames(const System& system) {
    std::vector<std::string> names;
    for (const base::Ref<Process>& process : system.getProcesses()) {
        names.push_back(process->getName());
    }
    return names;
}

// P's parameters range over 2 and 3 values, giving six members with a changing slowest; Q's d over
// [-1,0] adds two more, eight in all.
TEST_F(CompilerTest, ProcessSetsExpandFirstParameterSlowest) {
    CompiledModel compiled(R"(
process T(const int[0,1] a, const int[0,2] b, const int c) { int x; state s; init s; }
P(const int[0,1] a, const int[0,2] b) = T(a, b, 7);
Q(const int[-1,0] d) = T(0, 0, d);
system P, Q;
)");
    const System& system = *compiled.system;
    EXPECT_EQ(processNames(system),
              (std::vector<std::string>{"P(0,0)", "P(0,1)", "P(0,2)", "P(1,0)", "P(1,1)", "P(1,2)",
                                        "Q(-1)", "Q(0)"}));
    using Bindings = std::vector<std::pair<std::string, std::string>>;
    // A member's bindings list the set's own parameters at this member's values first, then the
    // template's parameters bound to the argument texts, so c reaches the literal 7.
    EXPECT_EQ(compiled.process("P(1,2)").parameterBindings,
              (Bindings{{"a", "1"}, {"b", "2"}, {"a", "a"}, {"b", "b"}, {"c", "7"}}));
    // Here the template's c is bound to the text d, which the earlier binding of d to -1 resolves
    // for this member.
    EXPECT_EQ(compiled.process("Q(-1)").parameterBindings,
              (Bindings{{"d", "-1"}, {"a", "0"}, {"b", "0"}, {"c", "d"}}));
    // The locals, named by member, in member order.
    std::vector<std::string> locals = names(integerInfoTable());
    EXPECT_EQ(locals, (std::vector<std::string>{"P(0,0).x", "P(0,1).x", "P(0,2).x", "P(1,0).x",
                                                "P(1,1).x", "P(1,2).x", "Q(-1).x", "Q(0).x"}));
    // Every member's location has its own id and variable.
    std::set<int32_t> ids;
    for (const base::Ref<Process>& process : system.getProcesses()) {
        ids.insert(process->getLocation(0)->id);
        EXPECT_EQ(process->templateName, "T");
        EXPECT_EQ(process->initialLocation, process->getLocation(0));
    }
    // Eight distinct ids show that no two members share a location object, although all come from
    // T.
    EXPECT_EQ(ids.size(), 8u);
    // A member access reads its own member's cell.
    Compiler& compiler = *compiled.model.compiler;
    // P(1,2).c is the literal 7 and Q(-1).c is d, bound to -1, so the sum is 7 + (-1) = 6.
    EXPECT_EQ(compiler.evaluate(compiled.model.parse("P(1,2).c + Q(-1).c")), 6);
}

// The first transition's two selections give 2 × 3 = 6 edges, the second's empty range int[1,0]
// gives none, and the third has no selection and gives one.
TEST_F(CompilerTest, SelectionsGiveOneEdgePerCombination) {
    CompiledModel compiled(R"(
int v;
process T() {
    state s;
    init s;
    trans
        s -> s { select i : int[0,1], j : int[0,2]; assign v = i * 10 + j; },
        s -> s { select e : int[1,0]; assign v = e; },
        s -> s { assign v = 99; };
}
system T;
)");
    std::vector<std::pair<int32_t, std::string>> edges;
    for (const base::Ref<Edge>& edge : compiled.process("T").getEdges()) {
        edges.emplace_back(edge->number, edge->getUpdateText());
    }
    // Here the first selected variable changes fastest, unlike process-set parameters; each edge
    // keeps the number of its transition, so the third stays 2 although transition 1 produced
    // nothing.
    EXPECT_EQ(edges, (std::vector<std::pair<int32_t, std::string>>{{0, "v := 0 * 10 + 0"},
                                                                   {0, "v := 1 * 10 + 0"},
                                                                   {0, "v := 0 * 10 + 1"},
                                                                   {0, "v := 1 * 10 + 1"},
                                                                   {0, "v := 0 * 10 + 2"},
                                                                   {0, "v := 1 * 10 + 2"},
                                                                   {2, "v := 99"}}));
}

TEST_F(CompilerTest, EdgesAndLocations) {
    CompiledModel compiled(R"(
clock x, y;
int[0,3] n;
int[1,2] k;
chan c[4];
process T() {
    state a { x <= 5 }, b;
    urgent b;
    init a;
    trans
        a -> b { guard n == 1; },
        a -> b { guard x > 2 && n < 3; sync c[k]?; assign x = 0, n = n ? 2 : 3, y = n; },
        b -> a { sync c[2]!; assign n > 0 ? (x = 0) : (y = 0), x = 1; };
}
system T;
)");
    Compiler& compiler = *compiled.model.compiler;
    const Process& t = compiled.process("T");
    const Location* a = t.getLocation(0);
    const Location* b = t.getLocation(1);
    EXPECT_EQ(a->getInvariantText(), "x <= 5");
    // The invariant of a is kept as a clock expression.
    EXPECT_NE(dynamic_cast<const ClockExpr*>(a->getInvariant().get()), nullptr);
    EXPECT_EQ(b->getInvariantText(), "");
    // A location without an invariant has an empty text and an invariant equal to the constant 1
    // from makeConstant.
    EXPECT_EQ(b->getInvariant(), compiler.makeConstant(1));
    EXPECT_EQ(a->getCostRate(), compiler.makeConstant(0));
    EXPECT_TRUE(b->urgent);
    EXPECT_FALSE(a->urgent || a->committed || b->committed);

    const std::vector<base::Ref<Edge>>& edges = t.getEdges();
    ASSERT_EQ(edges.size(), 3u);
    // No synchronisation, no clock condition.
    EXPECT_EQ(edges[0]->getSyncText(), "tau");
    // A missing sync is the constant 0, and a clock-free guard leaves the clock guard at the
    // constant 1 while the whole guard stays in the guard text.
    EXPECT_EQ(edges[0]->getSync(), compiler.makeConstant(0));
    EXPECT_TRUE(edges[0]->getSyncValues().empty());
    EXPECT_EQ(edges[0]->getClockGuard(), compiler.makeConstant(1));
    EXPECT_EQ(edges[0]->getGuardText(), "n == 1");
    EXPECT_EQ(edges[0]->source, a);
    EXPECT_EQ(edges[0]->target, b);
    // The clock part of the guard on its own; a receive on every channel the
    // index may pick (c[1], c[2] have ids 2 and 3).
    EXPECT_NE(dynamic_cast<const ClockExpr*>(edges[1]->getClockGuard().get()), nullptr);
    // A receive is recorded as the negated id of each channel k may pick: k in [1,2] reaches c[1]
    // and c[2], giving -2 and -3.
    EXPECT_EQ(edges[1]->getSyncValues(), (std::set<int32_t>{-3, -2}));
    EXPECT_EQ(edges[1]->getSyncText(), "c[k]?");
    EXPECT_EQ(edges[1]->getUpdateText(), "x := 0, n := n ? 2 : 3, y := n");
    // A send is the positive id, 3 for c[2]; with a constant index, getSync evaluates without any
    // state.
    EXPECT_EQ(edges[2]->getSyncValues(), (std::set<int32_t>{3}));
    EXPECT_EQ(edges[2]->getSync()->evaluate(nullptr), 3);
    // Reset clocks are the clocks every run of the update writes.
    EXPECT_EQ(edges[1]->getResetClocks(), (std::set<int32_t>{1, 2}));
    EXPECT_EQ(edges[2]->getResetClocks(), (std::set<int32_t>{1}));
    const int32_t slotOfN = integerInfoTable().find("n");
    // Clock writes are left out of the written variables: edge 1 lists only n, and edge 0 has no
    // update at all.
    EXPECT_EQ(edges[1]->getWrittenVariables(), (std::set<int32_t>{slotOfN}));
    EXPECT_TRUE(edges[0]->getWrittenVariables().empty());
}

// chan priority puts b below a and d, which the comma places on one level; system Q < T gives Q
// level 0 and T level 1.
TEST_F(CompilerTest, PrioritiesOfProcessesAndChannelArrays) {
    CompiledModel compiled(R"(
chan a[3], b, d;
int g;
chan priority b < a, d;
process T(const int[0,1] i) { state s; init s; }
process U() { state s; init s; }
Q = U();
system Q < T;
progress { g > 0 : 1; 2; }
)");
    const System& system = *compiled.system;
    EXPECT_TRUE(system.hasPriorities);
    std::vector<int32_t> levels;
    for (const ChannelInfo& channel : channelTable()) levels.push_back(channel.priority);
    // One level per channel cell: a's three cells at 1, b at 0, d at 1.
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 1, 1, 0, 1}));
    // Members of a process set keep the set's level.
    EXPECT_EQ(compiled.process("Q").priority, 0);
    EXPECT_EQ(compiled.process("T(0)").priority, 1);
    EXPECT_EQ(compiled.process("T(1)").priority, 1);
    // The progress block holds a guarded measure g > 0 : 1 and an unguarded 2, whose guard is
    // null.
    ASSERT_EQ(system.progressMeasures.size(), 2u);
    EXPECT_NE(system.progressMeasures[0].guard, nullptr);
    EXPECT_EQ(system.progressMeasures[0].measure, compiled.model.compiler->makeConstant(1));
    EXPECT_EQ(system.progressMeasures[1].guard, nullptr);
}

}  // namespace
