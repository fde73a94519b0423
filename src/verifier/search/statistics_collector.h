// StatisticsCollector: takes the descriptors of the figures providers offer
// (statistics_provider.h), counted. add keeps a copy of a descriptor; remove
// forgets every descriptor of one provider. DefaultStatisticsCollector keeps
// them in a list, in the order added.
#pragma once

#include <list>

#include "base/object.h"
#include "verifier/search/statistics_provider.h"

class StatisticsCollector : public base::Object {
public:
    virtual void add(const StatisticsDescriptor* descriptor) = 0;
    virtual void remove(StatisticsProvider* provider) = 0;
};

class DefaultStatisticsCollector : public StatisticsCollector {
public:
    void add(const StatisticsDescriptor* descriptor) override {
        descriptors.push_back(*descriptor);
    }
    void remove(StatisticsProvider* provider) override {
        descriptors.remove_if([provider](const StatisticsDescriptor& descriptor) {
            return descriptor.provider == provider;
        });
    }
    const std::list<StatisticsDescriptor>& getDescriptors() const { return descriptors; }

private:
    std::list<StatisticsDescriptor> descriptors;
};
