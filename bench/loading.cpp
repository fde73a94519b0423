// Times the loading of one large model as the server loads it (newXMLSystem2:
// reading the XML, parsing, type checking, compiling, the initial state and
// the answer) and prints one line: locations, model bytes, seconds,
// microseconds per location, peak resident memory and its bytes per byte of
// model text.
//
// The model is the ring of ring_model.h.
//
// Usage: bench_loading LOCATIONS [FILE] (at most 65535 locations, the
// limit of a model; FILE: where the model is written and kept, else a
// temporary file); bench_loading --header prints the column names. One size
// per process, for the peak memory figure. Timing figures are for
// comparison, never asserted.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ring_model.h"
#include "server/model_loading.h"
#include "server/session.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--header") {
        std::printf("%10s %12s %9s %10s %9s %12s\n", "locations", "model bytes", "seconds",
                    "us/loc", "peak MB", "peak B/B");
        return 0;
    }
    const long locations = argc > 1 ? std::atol(argv[1]) : 0;
    if (locations < 1 || argc > 3) {
        std::fprintf(stderr, "usage: %s LOCATIONS [FILE] | --header\n", argv[0]);
        return 2;
    }
    // The model goes through a file, as it comes to the server through a
    // pipe, so that the driver holds no copy of it.
    const std::string file = argc == 3 ? argv[2]
                                       : (std::filesystem::temp_directory_path() /
                                          ("bench_loading." + std::to_string(getpid())))
                                             .string();
    {
        std::ofstream xml(file);
        ring_model::writeRing(xml, locations);
        xml << ".\n";
    }
    std::ifstream in(file);
    // Without the block's end line.
    const double bytes = static_cast<double>(std::filesystem::file_size(file) - 2);
    if (argc == 2) std::filesystem::remove(file);

    std::ostringstream out;
    Session session(in, out);
    const auto start = std::chrono::steady_clock::now();
    newXMLSystem2(session);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    // Accepted: the line "1" after the warnings' end line.
    const std::string answer = out.str();
    if (answer.find("\n.\n1\n") == std::string::npos) {
        std::fprintf(stderr, "model rejected:\n%s", answer.c_str());
        return 1;
    }
    const double peak = usage.ru_maxrss * 1024.0;
    std::printf("%10ld %12.0f %9.2f %10.1f %9.1f %12.1f\n", locations, bytes, seconds,
                seconds * 1e6 / locations, peak / (1024 * 1024), peak / bytes);
    return 0;
}
