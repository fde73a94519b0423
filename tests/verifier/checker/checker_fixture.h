// Test helpers of the model checker:
//
//   CheckerTest   resets the process-wide configuration and model tables
//                 around each test
//   Loaded        a model of tests/models (by file name, XML or text; the
//                 old syntax for names with "_old"), of the project's
//                 examples (a name "examples/..."), or a model text, read
//                 and type-checked into a document; the test fails on model
//                 errors
//   TestJob       a job over the first property of a text, parsed with the
//                 model checker's property builder (or over none): it
//                 records the statuses, the traces and their path, the
//                 complaints and the progress calls, and runs the hooks
//                 given; check runs it and answers the last status
//   letter        a status as the client sees it: T, F, M or E (R running)
//   SETTINGS      the settings verdicts are compared under: the defaults,
//                 then each other representation, search order and
//                 extrapolation with the defaults for the rest; optionsUnder
//                 makes the options of one (with small bit-state tables),
//                 describe names it
//   Verdict       a property of a model and whether it holds;
//                 expectVerdicts checks each under every setting (the
//                 exhaustive search left out where it is slow): the letter
//                 is one of those expected allows, then after runs on the
//                 checker and the job
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "modellang/system.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/model_checker.h"
#include "verifier/checker/property_builder.h"
#include "verifier/checker/verifier_options.h"

namespace fixture {

class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

struct Loaded {
    // A file when the name ends in ".xml" or ".tm": of the examples folder
    // for a name "examples/...", else of tests/models; otherwise a model
    // text.
    explicit Loaded(const std::string& model);

    KESTO::TimedAutomataSystem document;
};

class TestJob : public AbstractJob {
public:
    TestJob() = default;
    TestJob(ModelChecker& checker, const std::string& property);

    // Runs the job through ModelChecker::check; the last status.
    int32_t check();

    void setTrace(TraceRef first, TraceRef second, PathRef last) override;
    void setStatus(int32_t status) override;
    int32_t getPropertyType() override { return record.type; }
    KESTO::expression_t getFormula() override { return record.formula; }
    StatisticsCollector* getStatisticsCollector() override { return statistics; }
    void progress() override;
    void error(const char* message) override { complaints.emplace_back(message); }

    ModelChecker* checker = nullptr;
    PropertyRecord record = {0, 0, PropertyType::reachable, KESTO::expression_t()};
    std::vector<int32_t> statuses;
    TraceRef first;
    TraceRef second;
    PathRef last;
    int32_t traceCalls = 0;
    std::vector<std::string> complaints;
    int32_t progressCalls = 0;
    StatisticsCollector* statistics = nullptr;
    std::function<void(int32_t)> onStatus;
    std::function<void()> onProgress;
};

char letter(int32_t status);

struct Setting {
    int32_t representation;
    int32_t order;
    int32_t extrapolation;
};

inline constexpr Setting SETTINGS[] = {
    {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 1, 0},
    {1, 2, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4},
};

VerifierOptions optionsUnder(const Setting& setting);
std::string describe(const Setting& setting);

struct Verdict {
    const char* model;
    const char* property;
    bool holds;
    // Without extrapolation the model's zones grow for long: the exhaustive
    // search is left out there.
    bool slowWithoutExtrapolation = false;
};

void expectVerdicts(std::span<const Verdict> verdicts,
                    const std::function<std::string(const Verdict&, const Setting&)>& expected,
                    const std::function<void(ModelChecker&, TestJob&)>& after);

}  // namespace fixture
