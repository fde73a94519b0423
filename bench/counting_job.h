#pragma once
// CountingJob: the job of the timing drivers. It keeps the last status,
// counts the states explored (one progress call per state taken from the
// waiting list), prints complaints on standard error and reads the
// passed/waiting list's figures from the statistics collector it offers.

#include <cstdint>
#include <cstdio>

#include "base/ref.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/property_builder.h"
#include "verifier/search/statistics_collector.h"

class CountingJob final : public AbstractJob {
public:
    explicit CountingJob(const PropertyRecord& record) : record(record) {}

    void setTrace(TraceRef, TraceRef, PathRef) override {}
    void setStatus(int32_t value) override { status = value; }
    int32_t getPropertyType() override { return record.type; }
    KESTO::expression_t getFormula() override { return record.formula; }
    StatisticsCollector* getStatisticsCollector() override { return collector.get(); }
    void progress() override { ++explored; }
    void error(const char* message) override { std::fprintf(stderr, "error: %s\n", message); }

    // The figure of the passed/waiting list named name, -1 when none.
    int64_t figure(const char* name) const {
        for (const StatisticsDescriptor& descriptor : collector->getDescriptors()) {
            if (descriptor.category == "Passed/Waiting set" && descriptor.name == name) {
                return descriptor.provider->getStatistic(descriptor.id);
            }
        }
        return -1;
    }

    PropertyRecord record;
    base::Ref<DefaultStatisticsCollector> collector{new DefaultStatisticsCollector()};
    int32_t status = 0;
    int64_t explored = 0;
};
