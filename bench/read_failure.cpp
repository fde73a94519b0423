// Times the XML read of a large model (ring_model.h) into a system, as the
// server reads a model before type checking it, sent whole or cut short, and
// prints one line: locations, model bytes, the bytes read, how the read ended
// ("read", or its message), seconds and peak resident memory. A read that
// fails should cost about what a good one of its size costs.
//
// Usage: bench_read_failure LOCATIONS PERMILLE (the part of the model read,
// in thousandths: 1000 for all of it); bench_read_failure --header prints the
// column names. One read per process, for the peak memory figure. Timing
// figures are for comparison, never asserted.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "modellang/parser/system_builder.h"
#include "modellang/parser/xml_reader.h"
#include "modellang/system.h"
#include "ring_model.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--header") {
        std::printf("%10s %12s %12s %9s %9s  %s\n", "locations", "model bytes", "bytes read",
                    "seconds", "peak MB", "end");
        return 0;
    }
    const long locations = argc == 3 ? std::atol(argv[1]) : 0;
    const long permille = argc == 3 ? std::atol(argv[2]) : 0;
    if (locations < 1 || permille < 0 || permille > 1000) {
        std::fprintf(stderr, "usage: %s LOCATIONS PERMILLE | --header\n", argv[0]);
        return 2;
    }
    // The model goes through a file, so that the driver holds no copy of it
    // but the text read, as the server holds the block it was sent.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("bench_read_failure." + std::to_string(getpid()));
    {
        std::ofstream xml(file);
        ring_model::writeRing(xml, locations);
    }
    const std::uintmax_t bytes = std::filesystem::file_size(file);
    std::string text(bytes * permille / 1000, '\0');
    std::ifstream(file).read(text.data(), static_cast<std::streamsize>(text.size()));
    std::filesystem::remove(file);

    KESTO::TimedAutomataSystem system;
    KESTO::SystemBuilder builder(&system);
    std::string end = "read";
    const auto start = std::chrono::steady_clock::now();
    try {
        KESTO::readXMLBuffer(text, &builder, true);
    } catch (const std::exception& e) {
        end = e.what();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%10ld %12ju %12zu %9.2f %9.1f  %s\n", locations, bytes, text.size(), seconds,
                usage.ru_maxrss / 1024.0, end.c_str());
    return 0;
}
