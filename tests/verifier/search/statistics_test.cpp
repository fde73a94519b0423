/*
 * Tests that a statistics provider moves between collectors and leaves the second one when it is
 * destroyed. TwoFigures registers two descriptors whose value is the id times ten. namesIn renders
 * each descriptor of a collector as name=value, in the collector's order, so the test can compare
 * what each collector currently lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "verifier/search/statistics_collector.h"

namespace {

class TwoFigures : public AbstractStatisticsProvider {
public:
    // Registers two descriptors, ids 1 and 2, named Size and Load, both naming this object as
    // their provider.
    void registerWith(StatisticsCollector* next) {
        AbstractStatisticsProvider::registerWith(
            next, {{1, this, "Passed/Waiting set", "Size", "states"},
                   {2, this, "Passed/Waiting set", "Load", "states"}});
    }
    // Id 1 gives 10 and id 2 gives 20, which is where the expected strings Size=10 and Load=20
    // come from.
    int32_t getStatistic(int32_t id) override { return id * 10; }
    bool hasCollector() const { return static_cast<bool>(collector); }
};

// Asks each descriptor's provider for the value of its own id, so the result follows the
// collector's descriptor order.
std::vector<std::string> namesIn(const DefaultStatisticsCollector& collector) {
    std::vector<std::string> names;
    for (const StatisticsDescriptor& descriptor : collector.getDescriptors()) {
        names.push_back(descriptor.name + "=" +
                        std::to_string(descriptor.provider->getStatistic(descriptor.id)));
    }
    return names;
}

TEST(Statistics, AProviderMovesFromOneCollectorToTheNextAndLeavesOnDeletion) {
    base::Ref<DefaultStatisticsCollector> first(new DefaultStatisticsCollector);
    base::Ref<DefaultStatisticsCollector> second(new DefaultStatisticsCollector);
    TwoFigures other;
    other.registerWith(first.get());
    {
        auto provider = std::make_unique<TwoFigures>();
        EXPECT_FALSE(provider->hasCollector());
        provider->registerWith(first.get());
        // other registered with first earlier, so its pair comes before this provider's pair.
        EXPECT_EQ(namesIn(*first),
                  (std::vector<std::string>{"Size=10", "Load=20", "Size=10", "Load=20"}));
        provider->registerWith(second.get());
        EXPECT_EQ(first->getDescriptors().size(), 2u) << "only the other provider's figures";
        EXPECT_EQ(namesIn(*second), (std::vector<std::string>{"Size=10", "Load=20"}));
        // The count falls to 1 once the provider is gone, so one of these two references belongs
        // to the provider.
        EXPECT_EQ(second->referenceCount(), 2u);
    }
    // Leaving the scope destroys the provider, which takes its descriptors out of second and drops
    // its reference.
    EXPECT_TRUE(second->getDescriptors().empty());
    EXPECT_EQ(second->referenceCount(), 1u);
}

}  // namespace
