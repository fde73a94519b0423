// The reachability filter's own rules: one list for its life, the stages it
// needs, and a stop that lasts only until the next search.
#include <gtest/gtest.h>

#include "checker_fixture.h"
#include "verifier/checker/configured_list_factories.h"
#include "verifier/checker/filter_configuration.h"
#include "verifier/checker/reachability_filter.h"
#include "verifier/model/exceptions.h"
#include "verifier/pipeline/component_names.h"
#include "verifier/pipeline/keys.h"

namespace {

namespace keys = pipeline::keys;

using ReachabilityFilterTest = fixture::CheckerTest;

TEST_F(ReachabilityFilterTest, KeepsTheListOfTheFirstFactoryAndNeedsItsStages) {
    FilterConfiguration registry;
    ReachabilityFilter filter(registry);
    EXPECT_THROW(filter.start(), Bug) << "no list";
    filter.setProperty(keys::pwListFactory, reinterpret_cast<void*>(newPassedWaitingList));
    PassedWaitingList* list = filter.getPassedWaitingList();
    ASSERT_NE(list, nullptr);
    filter.setProperty(keys::pwListFactory, reinterpret_cast<void*>(newPassedWaitingList));
    EXPECT_EQ(filter.getPassedWaitingList(), list);

    registry.erase(pipeline::names::transitionFilter);
    ReachabilityFilter withoutTransitions(registry);
    withoutTransitions.setProperty(keys::pwListFactory,
                                   reinterpret_cast<void*>(newPassedWaitingList));
    EXPECT_THROW(withoutTransitions.start(), Bug);
}

// With reuse the pipeline outlives the queries: a stop sent between them is
// forgotten, and the waiting states a stopped search left are explored next.
// The stopped search itself has not searched far enough to tell.
TEST_F(ReachabilityFilterTest, AStopBeforeASearchIsForgotten) {
    fixture::Loaded model("fischer.tm");
    VerifierOptions options;
    options.reuse = true;
    options.progress = true;
    ModelChecker checker(&model.document, options);
    fixture::TestJob stopped(checker, "E<> P(1).cs && P(2).cs");
    stopped.onProgress = [&checker] { checker.stop(); };
    EXPECT_EQ(fixture::letter(stopped.check()), 'M');
    EXPECT_EQ(stopped.progressCalls, 1);

    bool stop = true;
    checker.getPipeline()->setProperty(keys::stop, &stop);
    fixture::TestJob next(checker, "E<> P(4).cs");
    EXPECT_EQ(fixture::letter(next.check()), 'T');
    EXPECT_GT(next.progressCalls, 0);
}

}  // namespace
