// Figures that a component offers to a statistics collector.
//
// A provider answers getStatistic for the ids it registered (Bug "Unknown
// statistics ID" for any other). On "verifier:STATISTICS" it builds one
// StatisticsDescriptor per figure, calls setCollector, then the collector's
// add with each descriptor in id order. setCollector first unregisters from
// the collector held before (its remove) and holds the new one counted; the
// destructor unregisters and lets the collector go. Without a collector the
// provider works unchanged.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/ref.h"

class StatisticsCollector;

class StatisticsProvider {
public:
    virtual ~StatisticsProvider() = default;
    virtual int32_t getStatistic(int32_t id) = 0;
};

struct StatisticsDescriptor {
    int32_t id;
    StatisticsProvider* provider;
    std::string category;
    std::string name;
    std::string unit;
    // Carried for collectors; nothing in the verifier reads them.
    bool flag1 = false;
    bool flag2 = true;
    int32_t number = 1;
};

class AbstractStatisticsProvider : public StatisticsProvider {
public:
    AbstractStatisticsProvider() = default;
    AbstractStatisticsProvider(const AbstractStatisticsProvider&) = delete;
    AbstractStatisticsProvider& operator=(const AbstractStatisticsProvider&) = delete;
    ~AbstractStatisticsProvider() override;

    void setCollector(StatisticsCollector* collector);
    // The reaction to "verifier:STATISTICS": setCollector, then add of each
    // figure, which the caller lists in id order.
    void registerWith(StatisticsCollector* collector,
                      std::initializer_list<StatisticsDescriptor> figures);

protected:
    base::Ref<StatisticsCollector> collector;
};
