/*
 * Maps component names to factory functions in a map ordered by strcmp, so lookups match by text
 * even through different pointers. The constructor fills in the defaults, set, erase and alias
 * edit them, and create calls the factory it finds.
 */
#include "verifier/checker/filter_configuration.h"

#include "verifier/checker/trace_store_filter.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/local_extrapolation_filter.h"
#include "verifier/search/lu_local_extrapolation_filter.h"
#include "verifier/search/priority_filter.h"
#include "verifier/search/query_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

FilterConfiguration::FilterConfiguration() {
    namespace names = pipeline::names;
    set(names::extrapolationFilter, createExtrapolationFilter);
    set(names::differenceExtrapolationFilter, createExtrapolationFilter);
    set(names::localExtrapolationFilter, createLocalExtrapolationFilter);
    set(names::luLocalExtrapolationFilter, createLULocalExtrapolationFilter);
    set(names::delayFilter, createDelayFilter);
    set(names::successorFilter, createSuccessorFilter);
    set(names::transitionFilter, createTransitionFilter);
    set(names::traceStoreFilter, createTraceStoreFilter);
    set(names::copyFilter, createLazyCopyFilter);
    set(names::priorityFilter, createPriorityFilter);
    set(names::queryFilter, createQueryFilter);
}

pipeline::Connectable* FilterConfiguration::create(const char* name) {
    const auto entry = factories.find(name);
    // Both a missing name and a null factory, such as one copied by alias from an unregistered
    // name, give null.
    if (entry == factories.end() || entry->second == nullptr) return nullptr;
    return entry->second();
}

void FilterConfiguration::set(const char* name, FilterFactory factory) {
    // For a name already present only the factory changes; the map keeps the key pointer it stored
    // first.
    factories.insert_or_assign(name, factory);
}

void FilterConfiguration::erase(const char* name) {
    factories.erase(name);
}

void FilterConfiguration::alias(const char* name, const char* other) {
    // operator[] also inserts other with a null factory when it is missing, so create(other) then
    // still answers null.
    const FilterFactory factory = factories[other];
    factories.insert_or_assign(name, factory);
}
