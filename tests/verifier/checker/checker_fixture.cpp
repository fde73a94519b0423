/*
 * Implements the checker test helpers: loading a model into a document, a job that records what
 * the model checker reports, and a loop that compares verdicts across the option settings.
 * expectVerdicts loads each model once. For each setting it then builds a fresh ModelChecker and
 * TestJob, runs check, and maps the last status to a letter. During ModelChecker::check, TestJob
 * gathers statuses, traces and progress calls through the AbstractJob callbacks.
 */
#include "checker_fixture.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/checker/process_configuration.h"

namespace fixture {

namespace {

// For example, "examples/foo.tm" maps to TEMPRA_EXAMPLES + "/foo.tm"; every other name, including
// those with other folders, is taken relative to TEMPRA_TEST_MODELS.
std::string modelPath(const std::string& file) {
    const std::string examples = "examples/";
    if (file.starts_with(examples))
        return std::string(TEMPRA_EXAMPLES) + "/" + file.substr(examples.size());
    return std::string(TEMPRA_TEST_MODELS) + "/" + file;
}

}  // namespace

void CheckerTest::SetUp() {
    // The reset runs on both sides, so a test starts clean and leaves nothing behind for the next
    // one.
    resetProcessConfiguration();
}

void CheckerTest::TearDown() {
    resetProcessConfiguration();
}

Loaded::Loaded(const std::string& model) {
    // "_old" anywhere in the name, such as "fischer_old.tm", selects the old syntax; this also
    // applies to inline model texts.
    const bool newSyntax = model.find("_old") == std::string::npos;
    if (model.ends_with(".xml")) {
        KESTO::loadXmlModelFile(modelPath(model).c_str(), &document, newSyntax);
    } else if (model.ends_with(".tm")) {
        const std::string path = modelPath(model);
        FILE* text = std::fopen(path.c_str(), "r");
        // A file that cannot be opened throws, so no null FILE* reaches the loader.
        if (text == nullptr) throw std::runtime_error("cannot open " + path);
        KESTO::loadTextModelFile(text, &document, newSyntax);
        std::fclose(text);
    } else {
        // With neither suffix, the string is the model text itself, such as DIFFERENCE_MODEL.
        KESTO::loadTextModel(model.c_str(), &document, newSyntax);
    }
    if (document.hasErrors()) {
        // Only the first error's message is reported, and construction still completes.
        ADD_FAILURE() << document.getErrors()[0].message;
    }
}

TestJob::TestJob(ModelChecker& checker, const std::string& property) : checker(&checker) {
    base::Ref<PropertyBuilder> builder = checker.createPropertyBuilder();
    builder->parse(property.c_str());
    KESTO::TimedAutomataSystem* document = checker.getTimedAutomataSystem();
    // When no property parsed, record keeps its default empty formula, so check later answers 0
    // without running.
    if (builder->getProperties().empty()) {
        ADD_FAILURE() << property << ": "
                      << (document->hasErrors() ? document->getErrors()[0].message : "no record");
        return;
    }
    record = builder->getProperties()[0];
}

int32_t TestJob::check() {
    // A job without a formula (a failed parse, or one built by the default constructor) answers 0
    // without calling the checker.
    if (record.formula.empty()) return 0;
    checker->check(this);
    // A check may report several statuses; the last one is the verdict, and 0 stands for none.
    return statuses.empty() ? 0 : statuses.back();
}

void TestJob::setStatus(int32_t status) {
    statuses.push_back(status);
    // The hook runs after the status is stored, so it already sees it in statuses.
    if (onStatus) onStatus(status);
}

void TestJob::progress() {
    ++progressCalls;
    if (onProgress) onProgress();
}

void TestJob::setTrace(TraceRef first, TraceRef second, PathRef last) {
    ++traceCalls;
    this->first = std::move(first);
    this->second = std::move(second);
    // Only the latest traces are kept; traceCalls tells how many calls replaced them.
    this->last = std::move(last);
}

char letter(int32_t status) {
    switch (status) {
        case JobStatus::running:
            return 'R';
        case JobStatus::satisfied:
            return 'T';
        case JobStatus::notSatisfied:
            return 'F';
        case JobStatus::inconclusive:
            return 'M';
        case JobStatus::error:
            return 'E';
        default:
            return '?';
    }
}

VerifierOptions optionsUnder(const Setting& setting) {
    VerifierOptions options;
    options.representation = setting.representation;
    options.order = setting.order;
    options.extrapolation = setting.extrapolation;
    options.hashSize = 22;
    return options;
}

std::string describe(const Setting& setting) {
    return "representation " + std::to_string(setting.representation) + ", order " +
           std::to_string(setting.order) + ", extrapolation " +
           std::to_string(setting.extrapolation);
}

void expectVerdicts(std::span<const Verdict> verdicts,
                    const std::function<std::string(const Verdict&, const Setting&)>& expected,
                    const std::function<void(ModelChecker&, TestJob&)>& after) {
    for (const Verdict& v : verdicts) {
        Loaded model(v.model);
        for (const Setting& setting : SETTINGS) {
            // Only settings with extrapolation 1 are skipped; in SETTINGS that is {1, 0, 1} alone.
            if (v.slowWithoutExtrapolation && setting.extrapolation == 1) continue;
            SCOPED_TRACE(std::string(v.model) + ": " + v.property + ", " + describe(setting));
            // A new checker per setting keeps options from carrying over, while all settings of
            // one verdict share a single loaded document.
            ModelChecker checker(&model.document, optionsUnder(setting));
            TestJob job(checker, v.property);
            const char got = letter(job.check());
            // expected returns the allowed letters, and the check passes when got is any of them;
            // for example, "TF" accepts either.
            EXPECT_NE(expected(v, setting).find(got), std::string::npos) << got;
            // after runs even when the letter check failed.
            after(checker, job);
        }
    }
}

}  // namespace fixture
