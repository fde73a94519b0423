// Checks one property of an XML model and prints one line: model, property,
// options, verdict, stored states, explored states, seconds, peak resident
// memory.
//
// Stored states are the passed/waiting list's "Size" figure, read from the
// statistics collector the query registers its providers with; explored
// states are counted by the job's progress calls (the progress stage sees
// every state taken from the waiting list). Seconds cover the check alone
// (compiling the model and the property included, loading the XML not);
// the peak resident memory is the process's (one check per process).
//
// Usage: bench_check [--label NAME] MODEL.xml PROPERTY [representation [order
// [extrapolation [reduction]]]] with the codes of VerifierOptions (defaults:
// compact representation, breadth first, automatic extrapolation,
// conservative reduction); the label names the property in the line (else
// "-"). bench_check --header prints the column names.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "counting_job.h"
#include "modellang/typecheck/parse_entry_points.h"
#include "verifier/checker/abstract_job.h"
#include "verifier/checker/model_checker.h"
#include "verifier/checker/property_builder.h"
#include "verifier/search/statistics_collector.h"

namespace {

const char* const representations[] = {"full", "compact", "bitstate", "hull"};
const char* const orders[] = {"bfs", "dfs", "rdfs", "best", "dfs-cost"};

const char* verdict(int32_t status, int32_t type) {
    const bool always = type == PropertyType::always;
    switch (status) {
        case JobStatus::satisfied:
            return always ? "holds" : "reached";
        case JobStatus::notSatisfied:
            return always ? "fails" : "unreached";
        case JobStatus::inconclusive:
            return "maybe";
        default:
            return "error";
    }
}

int32_t option(int argc, char** argv, int index, int32_t fallback) {
    return argc > index ? std::atoi(argv[index]) : fallback;
}

const char* name(const char* const* names, int32_t count, int32_t code) {
    return code >= 0 && code < count ? names[code] : "?";
}

}  // namespace

int main(int argc, char** argv) {
    const char* label = "-";
    if (argc > 2 && std::string(argv[1]) == "--label") {
        label = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc == 2 && std::string(argv[1]) == "--header") {
        std::printf("%-22s %-10s %-22s %-8s %10s %10s %9s %9s\n", "model", "property", "options",
                    "verdict", "stored", "explored", "seconds", "peak MB");
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s [--label NAME] MODEL.xml PROPERTY [representation [order [extrapolation "
                     "[reduction]]]]\n",
                     argv[0]);
        return 2;
    }
    VerifierOptions options;
    options.representation = option(argc, argv, 3, options.representation);
    options.order = option(argc, argv, 4, options.order);
    options.extrapolation = option(argc, argv, 5, options.extrapolation);
    options.reduction = option(argc, argv, 6, options.reduction);
    options.progress = true;

    KESTO::TimedAutomataSystem document;
    KESTO::loadXmlModelFile(argv[1], &document, true);
    if (document.hasErrors()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], document.getErrors()[0].message.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    base::Ref<ModelChecker> checker(new ModelChecker(&document, options));
    base::Ref<PropertyBuilder> builder = checker->createPropertyBuilder();
    builder->parse(argv[2]);
    if (builder->getProperties().empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[2],
                     document.hasErrors() ? document.getErrors()[0].message.c_str()
                                          : "no property");
        return 1;
    }
    CountingJob job(builder->getProperties()[0]);
    checker->check(&job);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    std::string model = argv[1];
    model = model.substr(model.find_last_of('/') + 1);
    char settings[64];
    std::snprintf(settings, sizeof settings, "%s,%s,x%d,r%d",
                  name(representations, 4, options.representation),
                  name(orders, 5, options.order), options.extrapolation, options.reduction);
    std::printf("%-22s %-10s %-22s %-8s %10lld %10lld %9.2f %9.1f\n", model.c_str(),
                label, settings, verdict(job.status, job.record.type),
                static_cast<long long>(job.figure("Size")), static_cast<long long>(job.explored),
                seconds, usage.ru_maxrss / 1024.0);
    return job.status == JobStatus::error ? 1 : 0;
}
