/*
 * Tests passed lists, which only record states. Each list comes from a factory and is given the
 * system, a 12-bit table size and a collector, then started. A put checks a successor against what
 * add has recorded: it either answers true or hands the state back to the pool. Put never records
 * anything itself, while clear and restarts decide what the list still remembers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "state_set_fixture.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/bit_state_passed_list.h"
#include "verifier/search/list_factories.h"
#include "verifier/search/simple_passed_list.h"

namespace {

using fixture::box;
namespace keys = pipeline::keys;

class PassedLists : public fixture::StateSetTest {
protected:
    std::unique_ptr<PassedList> started(PassedList* list) {
        list->setProperty(keys::system, system);
        int32_t bits = 12;
        list->setProperty(keys::passedSize, &bits);
        list->connect(&sink);
        list->start();
        return std::unique_ptr<PassedList>(list);
    }

    // Puts a new state at p0, q0 with the zone; answers put's answer, and
    // whether the state went back to the pool (dropped).
    bool put(PassedList& list, const dbm::fed_t& zone, bool& dropped) {
        TransitionPair pair(handOver(state({p0, q0}, {0, 0}, zone)), ConstEdgeArray::empty);
        const size_t passedOn = sink.items.size();
        const uint32_t pooled = system->pooledStateCount();
        const bool answer = list.put(&pair);
        // A drop shows up as exactly one more state in the pool and no new item in the collector.
        dropped = system->pooledStateCount() == pooled + 1 && sink.items.size() == passedOn;
        return answer;
    }

    fixture::Collector sink;
};

TEST_F(PassedLists, PutDropsOnlyWhatAddRecorded) {
    struct Case {
        int32_t representation;
        bool dropsIncludedZone;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(std::to_string(c.representation));
        auto list = started(newPassedListFor(c.representation));
        bool dropped = false;
        EXPECT_TRUE(put(*list, box(0, 5), dropped));
        EXPECT_TRUE(put(*list, box(0, 5), dropped)) << "put records nothing";
        EXPECT_FALSE(dropped);

        list->add(state({p0, q0}, {0, 0}, box(0, 5)));
        EXPECT_FALSE(put(*list, box(0, 5), dropped));
        EXPECT_TRUE(dropped);
        // box(1, 2) lies inside the recorded box(0, 5). Representations 0, 1 and 3 drop it, while
        // representation 2 answers true for it.
        EXPECT_EQ(!put(*list, box(1, 2), dropped), c.dropsIncludedZone);
        EXPECT_TRUE(put(*list, box(0, 6), dropped));

        list->clear();
        EXPECT_TRUE(put(*list, box(0, 5), dropped));
    }
}

TEST_F(PassedLists, TheSameBitCountKeepsTheBits) {
    auto list = started(newBitStatePassedList());
    list->add(state({p0, q0}, {0, 0}, box(0, 5)));
    // Restarting with the bit count unchanged keeps the recorded bits, so the state added above is
    // still dropped. A restart with 13 bits forgets it.
    int32_t same = 12;
    list->setProperty(keys::passedSize, &same);
    list->start();
    bool dropped = false;
    EXPECT_FALSE(put(*list, box(0, 5), dropped));
    int32_t other = 13;
    list->setProperty(keys::passedSize, &other);
    list->start();
    EXPECT_TRUE(put(*list, box(0, 5), dropped));
}

}  // namespace
