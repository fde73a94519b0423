/*
 * Keeps a provider registered with at most one counted collector; switching or destroying first
 * calls the held collector's remove.
 */
#include "verifier/search/statistics_provider.h"

#include "verifier/search/statistics_collector.h"

AbstractStatisticsProvider::~AbstractStatisticsProvider() {
    if (collector) collector->remove(this);
}

void AbstractStatisticsProvider::setCollector(StatisticsCollector* next) {
    if (collector) collector->remove(this);
    collector.reset(next);
}

void AbstractStatisticsProvider::registerWith(StatisticsCollector* next,
                                              std::initializer_list<StatisticsDescriptor> figures) {
    setCollector(next);
    // A null collector just drops the old registration; nothing is added.
    if (!collector) return;
    for (const StatisticsDescriptor& figure : figures) collector->add(&figure);
}
