/*
 * Tests the pipeline building blocks with Probe, a sink that logs each call into a shared list, by
 * comparing that list against the exact sequence expected. ConnectableCollection broadcasts start,
 * properties and finish to its members in reverse order of adding, then deletes them in that same
 * order. While passes an item along its sinks until one rejects it. ObservableFilter lets an
 * observer veto an item before it is passed on and decide the answer afterwards. A filter keeps
 * one function adapter, and CompoundFilter broadcasts to its owned components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/compound_filter.h"
#include "verifier/pipeline/connectable_collection.h"
#include "verifier/pipeline/keys.h"
#include "verifier/pipeline/observable_filter.h"
#include "verifier/pipeline/while.h"

namespace {

using Log = std::vector<std::string>;

// Logs every call it gets as "name:call", and answers its verdict to put.
class Probe : public pipeline::Sink<int> {
public:
    Probe(std::string name, Log& log, bool verdict = true)
        : name(std::move(name)), log(log), verdict(verdict) {}
    // Logging the deletion lets a test see when an owner frees the probe and in what order.
    ~Probe() override { log.push_back(name + ":delete"); }

    void start() override { log.push_back(name + ":start"); }
    void finish() override { log.push_back(name + ":finish"); }
    void setProperty(const char* key, void*) override {
        // The key is compared by address, not by text, as pipeline receivers recognise keys.
        log.push_back(name + ":" + (key == pipeline::keys::system ? "system" : "other"));
    }
    bool put(int* item) override {
        log.push_back(name + ":put " + std::to_string(*item));
        // Answering the fixed verdict lets a test make this sink reject every item.
        return verdict;
    }

private:
    const std::string name;
    Log& log;
    const bool verdict;
};

TEST(ConnectableCollection, BroadcastsAndDeletesLastAddedFirst) {
    Log log;
    {
        pipeline::ConnectableCollection collection;
        collection.add(new Probe("first", log));
        // The null entry shows up nowhere in the log, so broadcasts and deletion pass over it.
        collection.add(nullptr);
        collection.add(new Probe("second", log));
        collection.add(new Probe("third", log));
        collection.start();
        collection.setProperty(pipeline::keys::system, nullptr);
        collection.finish();
    }
    // Each broadcast and each deletion runs from the last added probe to the first; the collection
    // owns the probes and deletes them when it leaves scope.
    EXPECT_EQ(log, (Log{"third:start", "second:start", "first:start", "third:system",
                        "second:system", "first:system", "third:finish", "second:finish",
                        "first:finish", "third:delete", "second:delete", "first:delete"}));
}

TEST(While, StopsAtTheFirstRejectingSink) {
    Log log;
    pipeline::While<int> fanOut;
    int item = 4;
    // With no sink connected, put answers true.
    EXPECT_TRUE(fanOut.put(&item));

    Probe first("first", log), second("second", log, false), third("third", log);
    fanOut.connect(&first);
    fanOut.connect(&second);
    fanOut.connect(&third);
    // The second probe rejects, so the third never sees the item and the whole put answers false.
    EXPECT_FALSE(fanOut.put(&item));
    EXPECT_EQ(log, (Log{"first:put 4", "second:put 4"}));

    // Only the connections are dropped; these probes live on the stack, not in the filter.
    fanOut.clear();
    fanOut.connect(&third);
    EXPECT_TRUE(fanOut.put(&item));
    EXPECT_EQ(log.back(), "third:put 4");
}

class Observer : public pipeline::ObservableFilter<int>::Observer {
public:
    bool beforePut(int* item) override { return *item != 0; }
    bool afterPut(bool accepted) override {
        seen.push_back(accepted);
        // The filter answers what afterPut returns, so an accepted item gives false: for item 1,
        // beforePut is true, the sink accepts, afterPut(true) returns false.
        return !accepted;
    }
    std::vector<bool> seen;
};

TEST(ObservableFilter, AsksTheObserverBeforeAndAfterEachItem) {
    Log log;
    Probe accepting("sink", log);
    Observer observer;
    pipeline::ObservableFilter<int> observed(&observer);
    observed.connect(&accepting);

    int refused = 0, passed = 1;
    // Item 0 is vetoed by beforePut: the sink is never called and afterPut is skipped, so seen
    // ends with a single entry.
    EXPECT_FALSE(observed.put(&refused));
    EXPECT_FALSE(observed.put(&passed));
    EXPECT_EQ(log, Log{"sink:put 1"});
    EXPECT_EQ(observer.seen, std::vector<bool>{true});

    Probe rejecting("rejecting", log, false);
    // With no observer the item goes straight to the sink, even 0, and the sink's false is the
    // answer.
    pipeline::ObservableFilter<int> unobserved(nullptr);
    unobserved.connect(&rejecting);
    EXPECT_FALSE(unobserved.put(&refused));
    EXPECT_EQ(log.back(), "rejecting:put 0");
}

// Counts its live copies, so that a test sees which adapters still exist.
struct Recorder {
    explicit Recorder(std::vector<int>& into, int& live) : into(&into), live(&live) { ++live; }
    // Each copy counts itself too, so live is the number of Recorder objects in existence.
    Recorder(const Recorder& other) : into(other.into), live(other.live) { ++*live; }
    ~Recorder() { --*live; }
    bool operator()(int* item) const {
        into->push_back(*item);
        // Accepts only positive items.
        return *item > 0;
    }
    std::vector<int>* into;
    int* live;
};

class Forward : public pipeline::AbstractFilter<int, int> {
public:
    bool put(int* item) override { return sink->put(item); }
};

TEST(Generator, ConnectingAFunctionTwiceKeepsOneAdapter) {
    std::vector<int> first, second;
    int live = 0;
    {
        Forward filter;
        filter.connect(Recorder(first, live));
        filter.connect(Recorder(second, live));
        // One live adapter after two connects: the second replaced the first, whose Recorder was
        // destroyed.
        EXPECT_EQ(live, 1);
        int item = -3;
        EXPECT_FALSE(filter.put(&item));
    }
    // The adapter goes away with the filter; -3 reached only the second recorder and was rejected.
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{-3});
}

// A compound of two probes: the first gets the items, its output is not
// wired (probes have none), so the compound answers what the first answers.
class Pair : public pipeline::CompoundFilter<int, int> {
public:
    // The compound's components own both probes; head is also kept here so that put can reach it.
    explicit Pair(Log& log) : head(new Probe("head", log)) {
        components.add(head);
        components.add(new Probe("tail", log));
    }
    bool put(int* item) override { return head->put(item); }

private:
    Probe* head;
};

TEST(CompoundFilter, BroadcastsToEachInnerComponentOnce) {
    Log log;
    {
        Pair compound(log);
        compound.setProperty(pipeline::keys::system, nullptr);
        compound.start();
        int item = 2;
        EXPECT_TRUE(compound.put(&item));
        compound.finish();
    }
    // Properties, start, finish and deletion all run from tail, the last added, to head; only head
    // gets the item.
    EXPECT_EQ(log, (Log{"tail:system", "head:system", "tail:start", "head:start", "head:put 2",
                        "tail:finish", "head:finish", "tail:delete", "head:delete"}));
}

}  // namespace
