// Cost of the deadlock predicate per explored state. For a model of
// tests/models, explores the whole state space for a property that never
// holds, either without the predicate ("E<> false") or evaluating it on every
// state ("E<> deadlock && false"), both with local extrapolation so that the
// two explorations store the same states; repeats the query a number of
// times and prints the states explored, the time and the time per state.
// Every run compiles the model twice; the time of a run that ends at the
// initial state ("E<> true") is taken off as the cost of compiling, so that
// the ratio compares the explorations.
//
//   bench_deadlock MODEL plain|deadlock [REPEAT]   one kind, timed from outside
//   bench_deadlock MODEL [REPEAT]                  both, with their ratio
//
// MODEL is a path to an .xml or .tm model (old syntax when its name has
// "_old"); models with priorities refuse the predicate.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/ref.h"
#include "modellang/system.h"
#include "counting_job.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/model_checker.h"
#include "verifier/checker/property_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

bool load(const std::string& path, KESTO::TimedAutomataSystem& document) {
    const bool newSyntax = path.find("_old") == std::string::npos;
    if (path.ends_with(".xml")) {
        KESTO::loadXmlModelFile(path.c_str(), &document, newSyntax);
    } else {
        FILE* text = std::fopen(path.c_str(), "r");
        if (text == nullptr) return false;
        KESTO::loadTextModelFile(text, &document, newSyntax);
        std::fclose(text);
    }
    if (document.hasErrors()) std::fprintf(stderr, "%s\n", document.getErrors()[0].message.c_str());
    return !document.hasErrors();
}

struct Measure {
    int64_t states;
    double seconds;
};

// Runs the query repeat times on one model checker (reuse off: every run
// explores anew).
Measure measure(KESTO::TimedAutomataSystem& document, const char* property, int32_t repeat) {
    VerifierOptions options;
    options.extrapolation = 3;
    options.progress = true;
    ModelChecker checker(&document, options);
    base::Ref<PropertyBuilder> builder = checker.createPropertyBuilder();
    builder->parse(property);
    if (builder->getProperties().empty()) {
        std::fprintf(stderr, "%s: %s\n", property,
                     document.hasErrors() ? document.getErrors()[0].message.c_str() : "no record");
        std::exit(2);
    }
    CountingJob job(builder->getProperties()[0]);
    const Clock::time_point start = Clock::now();
    for (int32_t k = 0; k < repeat; ++k) checker.check(&job);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (job.status != JobStatus::notSatisfied && job.status != JobStatus::satisfied) {
        std::fprintf(stderr, "unexpected status %d\n", job.status);
    }
    return {job.explored / repeat, seconds};
}

void print(const char* kind, const Measure& m, int32_t repeat, double compiling) {
    const double exploring = m.seconds - compiling;
    std::printf("%-8s %8lld states  %9.3f ms per run  %8.3f us per state\n", kind,
                static_cast<long long>(m.states), 1e3 * m.seconds / repeat,
                1e6 * exploring / repeat / static_cast<double>(m.states));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODEL [plain|deadlock] [REPEAT]\n", argv[0]);
        return 2;
    }
    KESTO::TimedAutomataSystem document;
    if (!load(argv[1], document)) return 2;
    const std::string kind = argc > 2 ? argv[2] : "";
    const bool one = kind == "plain" || kind == "deadlock";
    const int32_t repeat = std::atoi(argc > (one ? 3 : 2) ? argv[one ? 3 : 2] : "20");

    const char* const plain = "E<> false";
    const char* const deadlock = "E<> deadlock && false";
    measure(document, "E<> true", 1);  // the pools' first growth
    const double compiling = measure(document, "E<> true", repeat).seconds;
    if (one) {
        print(kind.c_str(), measure(document, kind == "plain" ? plain : deadlock, repeat), repeat,
              compiling);
        return 0;
    }
    const Measure without = measure(document, plain, repeat);
    const Measure with = measure(document, deadlock, repeat);
    print("plain", without, repeat, compiling);
    print("deadlock", with, repeat, compiling);
    std::printf("ratio    %.2f\n", (with.seconds - compiling) / (without.seconds - compiling));
    return 0;
}
