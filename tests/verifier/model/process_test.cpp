/*
 * Tests of a process built by hand with ProcessBuilder: analysis over the process-wide channel
 * table, loop-entry marking, and the order in which accept visits its parts. analyse fills each
 * location's urgency masks and urgent-edge lists from the channel flags, and marks loop entries by
 * a search from the initial location. Each test starts and ends on emptied tables through
 * ModelTablesTest, so channels added in a test get ids from 1 in the order they are added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/process.h"

namespace {

using fixture::ProcessBuilder;
using fixture::synchronise;

using Processes = fixture::ModelTablesTest;

// Strips the references so that a location's edge list can be compared with plain Edge pointers in
// EXPECT_EQ.
std::vector<Edge*> edgesOf(const std::vector<base::Ref<Edge>>& edges) {
    std::vector<Edge*> plain;
    for (const base::Ref<Edge>& edge : edges) plain.push_back(edge.get());
    return plain;
}

TEST_F(Processes, AnalysisSortsEdgesByLocationAndChannel) {
    // The first flag makes a channel urgent and the second makes it broadcast, as the expected
    // rows below bear out: channel 3 sets mask bits, and channel 4 fills the urgent-broadcast
    // list.
    addChannel(false, false, "plain", 0);     // 1
    addChannel(false, true, "broadcast", 0);  // 2
    addChannel(true, false, "urgent", 0);     // 3
    addChannel(true, true, "urgentAll", 0);   // 4

    LocationTable table(6);
    ProcessBuilder builder(table, 0, "P");
    std::vector<Location*> l;
    // Edge k below leaves location lk, so row k of the expectations is the location that edge
    // leaves; sendEither is a second edge out of l4.
    for (int k = 0; k < 6; ++k) l.push_back(builder.location("l" + std::to_string(k)));
    Edge* tau = builder.edge(0, 1);
    Edge* receiveUrgent = builder.edge(1, 2);
    Edge* sendUrgent = builder.edge(2, 3);
    Edge* sendUrgentBroadcast = builder.edge(3, 4);
    Edge* receiveUrgentBroadcast = builder.edge(4, 5);
    Edge* sendPlain = builder.edge(5, 0);
    // One edge over a channel array holding both urgent channels.
    Edge* sendEither = builder.edge(4, 5);
    synchronise(receiveUrgent, -3);
    synchronise(sendUrgent, 3);
    synchronise(sendUrgentBroadcast, 4);
    synchronise(receiveUrgentBroadcast, -4);
    synchronise(sendPlain, 1);
    // The sync constant is 3, but the analysis goes by the listed values {3, 4}. So l4 gets
    // channel 3's send bit and puts the edge in its urgent-broadcast list for channel 4.
    sendEither->setSync(fixture::constant(3), {3, 4}, "a[i]!");
    base::Ref<Process> process = builder.build();
    process->analyse();

    for (const base::Ref<Edge>& edge : process->getEdges())
        EXPECT_EQ(edge->getProcess(), process.get());
    // Outgoing lists keep the order in which edges were added: l4 has receiveUrgentBroadcast
    // before sendEither.
    EXPECT_EQ(edgesOf(process->getOutgoing(0)), std::vector<Edge*>{tau});
    EXPECT_EQ(edgesOf(process->getOutgoing(4)),
              (std::vector<Edge*>{receiveUrgentBroadcast, sendEither}));

    struct Expected {
        uint32_t receive;
        uint32_t send;
        std::vector<Edge*> urgentChannel;
        std::vector<Edge*> urgentBroadcast;
    };
    // The row for lk sets bit id - 1 of word 0: urgent channel 3 gives 1u << 2 = 4, in the receive
    // or the send word by direction. Broadcast sends fill only the list, and plain channel 1 adds
    // nothing.
    const Expected expected[] = {
        {0, 0, {}, {}},                     // tau
        {1u << 2, 0, {receiveUrgent}, {}},  // receive bit id - 1
        {0, 1u << 2, {sendUrgent}, {}},     // send bit id - 1
        {0, 0, {}, {sendUrgentBroadcast}},  // broadcast: no bit
        {0, 1u << 2, {}, {sendEither}},     // a broadcast receive goes nowhere
        {0, 0, {}, {}},                     // not urgent
    };
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(l[k]->name);
        ASSERT_EQ(l[k]->urgentMask.wordCount(), 1u);
        EXPECT_EQ(l[k]->urgentMask.receiveBits()[0], expected[k].receive);
        EXPECT_EQ(l[k]->urgentMask.sendBits()[0], expected[k].send);
        EXPECT_EQ(edgesOf(l[k]->urgentChannelEdges), expected[k].urgentChannel);
        EXPECT_EQ(edgesOf(l[k]->urgentBroadcastEdges), expected[k].urgentBroadcast);
    }
}

TEST_F(Processes, MasksAreSizedByTheChannelCount) {
    // One 32-bit word covers 32 channels, and the 33rd needs a second word; clearChannels empties
    // the table each round, because the channels of the round before stay.
    for (auto [channels, words] : {std::pair{32, 1u}, {33, 2u}}) {
        clearChannels();
        for (int c = 0; c < channels; ++c) addChannel(false, false, "c", 0);
        LocationTable table(1);
        ProcessBuilder builder(table, 0, "P");
        Location* only = builder.location("l");
        builder.build()->analyse();
        EXPECT_EQ(only->urgentMask.wordCount(), words) << channels << " channels";
    }
}

// A location is marked when the search from location 0 reaches it by an edge while it is still on
// the search path. In "first edge first" the path is 0, 1, 2 and the edge 2 -> 1 marks l1; in
// "other edge first" the path is 0, 2, 1 and 1 -> 2 marks l2. A target already finished, or never
// reached, is not marked.
TEST_F(Processes, LoopEntriesCloseCyclesInSearchOrder) {
    struct Case {
        const char* name;
        int locations;
        std::vector<std::pair<int, int>> edges;
        std::vector<bool> marked;
    };
    const Case cases[] = {
        {"two-cycle", 2, {{0, 1}, {1, 0}}, {true, false}},
        {"self-loop", 2, {{0, 1}, {1, 1}}, {false, true}},
        {"unreachable cycle", 4, {{0, 1}, {2, 3}, {3, 2}}, {false, false, false, false}},
        {"first edge first", 3, {{0, 1}, {0, 2}, {1, 2}, {2, 1}}, {false, true, false}},
        {"other edge first", 3, {{0, 2}, {0, 1}, {1, 2}, {2, 1}}, {false, false, true}},
        {"shared target is no cycle", 3, {{0, 1}, {0, 2}, {1, 2}}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationTable table(c.locations);
        ProcessBuilder builder(table, 0, "P");
        for (int k = 0; k < c.locations; ++k) builder.location("l" + std::to_string(k));
        for (auto [source, target] : c.edges) builder.edge(source, target);
        builder.build()->analyse();
        // A fresh table per case makes table index k the same as local index k.
        for (int k = 0; k < c.locations; ++k) EXPECT_EQ(table.at(k)->loopEntry, c.marked[k]) << k;
    }
}

// The ring makes the search path 100000 locations deep before the last edge, 99999 -> 0, closes
// it, so that edge marks the single loop entry, location 0.
TEST_F(Processes, LongChainsDoNotExhaustTheStack) {
    // 100000 locations (two tables, as one table holds at most 65535), a
    // chain through all of them and back to the start.
    const int32_t count = 100000;
    LocationTable first(count / 2), second(count / 2);
    // Built without ProcessBuilder because its locations come from two tables.
    base::Ref<Process> process(new Process(count, "P"));
    std::vector<base::Ref<Edge>> edges;
    for (int32_t k = 0; k < count; ++k) {
        LocationTable& table = k < count / 2 ? first : second;
        process->setLocation(k, table.add(0, k, "l", false, false));
    }
    for (int32_t k = 0; k < count; ++k) {
        base::Ref<Edge> edge(new Edge());
        edge->source = process->getLocation(k);
        edge->target = process->getLocation((k + 1) % count);
        edge->number = k;
        edges.push_back(edge);
    }
    process->initialLocation = process->getLocation(0);
    process->setEdges(edges);
    process->analyse();

    EXPECT_TRUE(process->getLocation(0)->loopEntry);
    int marked = 0;
    for (int32_t k = 0; k < count; ++k) marked += process->getLocation(k)->loopEntry;
    EXPECT_EQ(marked, 1);
}

// Logs visit order as names separated by spaces, with edges shown by their number.
class LoggingVisitor : public ModelVisitor {
public:
    void visitProcess(Process* p) override { log += p->getName() + " "; }
    void visitLocation(Location* l) override { log += l->name + " "; }
    void visitEdge(Edge* e) override { log += "e" + std::to_string(e->number) + " "; }
    std::string log;
};

TEST_F(Processes, AcceptVisitsLocationsThenEdgesThenTheProcess) {
    LocationTable table(2);
    ProcessBuilder builder(table, 0, "P");
    builder.location("l0");
    builder.location("l1");
    builder.edge(1, 0);
    builder.edge(0, 1);
    LoggingVisitor visitor;
    builder.build()->accept(&visitor);
    // Edges appear in the order they were built (e0 is the edge from l1), not by source location.
    EXPECT_EQ(visitor.log, "l0 l1 e0 e1 P ");
}

}  // namespace
