#include "checker_fixture.h"

#include <cstdio>
#include <stdexcept>

#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/checker/process_configuration.h"

namespace fixture {

void CheckerTest::SetUp() {
    resetProcessConfiguration();
}

void CheckerTest::TearDown() {
    resetProcessConfiguration();
}

Loaded::Loaded(const std::string& model) {
    const bool newSyntax = model.find("_old") == std::string::npos;
    if (model.ends_with(".xml")) {
        const std::string path = std::string(TEMPRA_TEST_MODELS) + "/" + model;
        KESTO::loadXmlModelFile(path.c_str(), &document, newSyntax);
    } else if (model.ends_with(".tm")) {
        const std::string path = std::string(TEMPRA_TEST_MODELS) + "/" + model;
        FILE* text = std::fopen(path.c_str(), "r");
        if (text == nullptr) throw std::runtime_error("cannot open " + path);
        KESTO::loadTextModelFile(text, &document, newSyntax);
        std::fclose(text);
    } else {
        KESTO::loadTextModel(model.c_str(), &document, newSyntax);
    }
    if (document.hasErrors()) {
        ADD_FAILURE() << document.getErrors()[0].message;
    }
}

TestJob::TestJob(ModelChecker& checker, const std::string& property) : checker(&checker) {
    base::Ref<PropertyBuilder> builder = checker.createPropertyBuilder();
    builder->parse(property.c_str());
    KESTO::TimedAutomataSystem* document = checker.getTimedAutomataSystem();
    if (builder->getProperties().empty()) {
        ADD_FAILURE() << property << ": "
                      << (document->hasErrors() ? document->getErrors()[0].message : "no record");
        return;
    }
    record = builder->getProperties()[0];
}

int32_t TestJob::check() {
    if (record.formula.empty()) return 0;
    checker->check(this);
    return statuses.empty() ? 0 : statuses.back();
}

void TestJob::setStatus(int32_t status) {
    statuses.push_back(status);
    if (onStatus) onStatus(status);
}

void TestJob::progress() {
    ++progressCalls;
    if (onProgress) onProgress();
}

void TestJob::setTrace(TraceRef first, TraceRef second) {
    ++traceCalls;
    this->first = std::move(first);
    this->second = std::move(second);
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

}  // namespace fixture
