// The scalable benchmark models of bench/models.py, at a small size: each
// loads and type-checks, and its safety property that holds holds while the
// one that fails fails, so that a benchmark never times a broken model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "checker_fixture.h"
#include "modellang/typecheck/parse_entry_points.h"

using namespace fixture;

namespace {

// The standard output of the generator run with arguments.
std::string generated(const std::string& arguments) {
    const std::string command =
        "python3 " + std::string(TEMPRA_TEST_MODELS) + "/../../bench/models.py " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return text;
}

// The holding and the failing property of the generator's two lines.
std::pair<std::string, std::string> properties(const std::string& lines) {
    const size_t holds = lines.find("holds ");
    const size_t fails = lines.find("\nfails ");
    if (holds != 0 || fails == std::string::npos) return {};
    const size_t end = lines.find('\n', fails + 1);
    return {lines.substr(6, fails - 6), lines.substr(fails + 7, end - fails - 7)};
}

using GeneratedModels = CheckerTest;

TEST_F(GeneratedModels, LoadAndGiveTheirVerdicts) {
    const char* const models[] = {"fischer 3", "csma 3", "train_gate 3", "token_ring 3",
                                  "philosophers 3"};
    for (const char* model : models) {
        SCOPED_TRACE(model);
        const std::string text = generated(model);
        KESTO::TimedAutomataSystem document;
        KESTO::loadXmlModelText(text.c_str(), &document, true);
        ASSERT_FALSE(document.hasErrors()) << document.getErrors()[0].message;
        const auto [holds, fails] = properties(generated(std::string(model) + " --properties"));
        ASSERT_FALSE(holds.empty());
        ModelChecker checker(&document, VerifierOptions());
        TestJob holding(checker, holds);
        EXPECT_EQ(letter(holding.check()), 'T') << holds;
        TestJob failing(checker, fails);
        EXPECT_EQ(letter(failing.check()), 'F') << fails;
    }
}

}  // namespace
