// The component registry and the job's progress stage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checker_fixture.h"
#include "verifier/checker/filter_configuration.h"
#include "verifier/checker/job_progress_filter.h"
#include "verifier/checker/trace_store_filter.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"
#include "verifier/search/delay_filter.h"
#include "verifier/search/extrapolation_filter.h"
#include "verifier/search/lazy_copy_filter.h"
#include "verifier/search/local_extrapolation_filter.h"
#include "verifier/search/lu_local_extrapolation_filter.h"
#include "verifier/search/priority_filter.h"
#include "verifier/search/query_filter.h"
#include "verifier/search/successor_filter.h"
#include "verifier/search/transition_filter.h"

namespace {

namespace names = pipeline::names;
using Made = std::unique_ptr<pipeline::Connectable>;

// A null component makes dynamic_cast yield nullptr, so an unregistered name also gives false
// here.
template <typename T>
bool is(const Made& made) {
    return dynamic_cast<T*>(made.get()) != nullptr;
}

struct Default {
    const char* name;
    // This checks the dynamic type of what the registry made for the name.
    std::function<bool(const Made&)> made;
};

// Two names, extrapolationFilter and differenceExtrapolationFilter, both map to
// ExtrapolationFilter. The table is built once and shared by every call.
const std::vector<Default>& defaults() {
    static const std::vector<Default> table = {
        {names::extrapolationFilter, is<ExtrapolationFilter>},
        {names::differenceExtrapolationFilter, is<ExtrapolationFilter>},
        {names::localExtrapolationFilter, is<LocalExtrapolationFilter>},
        {names::luLocalExtrapolationFilter, is<LULocalExtrapolationFilter>},
        {names::delayFilter, is<DelayFilter>},
        {names::successorFilter, is<SuccessorFilter>},
        {names::transitionFilter, is<TransitionFilter>},
        {names::traceStoreFilter, is<TraceStoreFilter>},
        {names::copyFilter, is<LazyCopyFilter>},
        {names::priorityFilter, is<PriorityFilter>},
        {names::queryFilter, is<QueryFilter>},
    };
    return table;
}

void expectDefaults(FilterConfiguration& registry) {
    for (const Default& entry : defaults()) {
        SCOPED_TRACE(entry.name);
        // The Made wrapper deletes each component right after its type is checked.
        EXPECT_TRUE(entry.made(Made(registry.create(entry.name))));
    }
    // These names have no default creator, so create yields nullptr and nothing needs freeing.
    for (const char* name : {names::progressFilter, names::sortingFilter, names::symmetryFilter,
                             names::expansionFilter}) {
        EXPECT_EQ(registry.create(name), nullptr) << name;
    }
}

TEST(FilterConfiguration, AFreshRegistryCreatesTheDefaultsByText) {
    FilterConfiguration registry;
    expectDefaults(registry);
    // The name is copied into a separate buffer, so the lookup must match by text and not by
    // pointer.
    const std::string copy = names::delayFilter;
    Made first(registry.create(copy.c_str()));
    Made second(registry.create(names::delayFilter));
    EXPECT_TRUE(is<DelayFilter>(first));
    // Each create makes a new object; the same name never returns a shared instance.
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.create("no-such-filter"), nullptr);
}

TEST(FilterConfiguration, SetEraseAndAliasRepointNamesUntilAFreshRegistryIsAssigned) {
    FilterConfiguration registry;
    // Erasing one name leaves alone another name that creates the same type.
    registry.erase(names::extrapolationFilter);
    EXPECT_EQ(registry.create(names::extrapolationFilter), nullptr);
    EXPECT_TRUE(
        is<ExtrapolationFilter>(Made(registry.create(names::differenceExtrapolationFilter))));
    registry.erase("never-registered");

    registry.alias(names::copyFilter, names::priorityFilter);
    EXPECT_TRUE(is<PriorityFilter>(Made(registry.create(names::copyFilter))));
    // An alias to a name with no creator makes the aliased name create nothing as well.
    registry.alias(names::delayFilter, "unregistered");
    EXPECT_EQ(registry.create(names::delayFilter), nullptr);
    EXPECT_EQ(registry.create("unregistered"), nullptr);

    // An alias is a copy: re-registering the other name later leaves it.
    registry.alias(names::queryFilter, names::successorFilter);
    registry.set(names::successorFilter, createDelayFilter);
    EXPECT_TRUE(is<SuccessorFilter>(Made(registry.create(names::queryFilter))));
    EXPECT_TRUE(is<DelayFilter>(Made(registry.create(names::successorFilter))));
    registry.set(names::progressFilter, createJobProgressFilter);

    // Assigning a fresh registry restores every default and drops progressFilter again.
    registry = FilterConfiguration();
    expectDefaults(registry);
}

// Answers the states it gets with the answers given, in turn.
class Answering : public pipeline::Sink<SymbolicState> {
public:
    explicit Answering(std::vector<bool> answers) : answers(std::move(answers)) {}
    // at() throws if put is called more times than there are answers, so an extra forwarded state
    // fails the test.
    bool put(SymbolicState*) override { return answers.at(next++); }

private:
    std::vector<bool> answers;
    size_t next = 0;
};

TEST(JobProgressFilter, TellsTheLastJobOfEveryStateAndAnswersTheSinksAnswer) {
    JobProgressFilter filter;
    Answering sink({true, false, true});
    filter.connect(&sink);
    fixture::TestJob earlier;
    fixture::TestJob job;
    filter.setProperty(pipeline::keys::job, &earlier);
    // A second job replaces the first one, and only the last job receives progress.
    filter.setProperty(pipeline::keys::job, &job);
    // Setting the stop key to the earlier job does not send progress back to it.
    filter.setProperty(pipeline::keys::stop, &earlier);
    EXPECT_TRUE(filter.put(nullptr));
    EXPECT_FALSE(filter.put(nullptr));
    EXPECT_TRUE(filter.put(nullptr));
    // Each of the three puts reports progress, whatever answer the sink gives.
    EXPECT_EQ(job.progressCalls, 3);
    EXPECT_EQ(earlier.progressCalls, 0);

    JobProgressFilter withoutJob;
    Answering refusing({false});
    withoutJob.connect(&refusing);
    // Without a job, put still passes the state on and returns the sink's answer.
    EXPECT_FALSE(withoutJob.put(nullptr));
}

}  // namespace
