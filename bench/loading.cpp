// Times the loading of one large model as the server loads it (newXMLSystem2:
// reading the XML, parsing, type checking, compiling, the initial state and
// the answer) and prints one line: locations, model bytes, seconds,
// microseconds per location, peak resident memory and its bytes per byte of
// model text.
//
// The model is one template whose locations form a ring: location L<i> has
// an invariant on a clock and a comment, every seventh is committed and
// another urgent; the edge to the next location has a nail and, in turn,
// guards and updates of clocks and of local and global variables, a
// selection indexing an array with a send, an urgent receive calling a local
// function, or a broadcast send. The template's scope holds a name per
// location, and the edges name globals, which are found behind it: every
// lookup that scans a scope meets as many names as the model has locations.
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

#include "server/model_loading.h"
#include "server/session.h"

namespace {

// The label element of the kind, its text escaped for XML by the caller.
std::string label(const char* kind, const std::string& text) {
    return "      <label kind=\"" + std::string(kind) + "\" x=\"0\" y=\"0\">" + text + "</label>\n";
}

// Writes the model, ended by the block's "." line.
void writeRing(std::ostream& xml, long locations) {
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nta>\n"
           "  <declaration>const int K = 5;\nint[0,1000] g;\nint arr[10];\n"
           "chan a;\nurgent chan u;\nbroadcast chan b;</declaration>\n"
           "  <template>\n    <name>P</name>\n"
           "    <declaration>clock x, y;\nint[0,1000] v;\n"
           "int[0,1000] f(int[0,1000] w) { return (w * 7 + K) % 1000; }</declaration>\n";
    for (long i = 0; i < locations; ++i) {
        xml << "    <location id=\"id" << i << "\" x=\"" << i % 1000 << "\" y=\"" << i / 1000
            << "\">\n      <name x=\"0\" y=\"0\">L" << i << "</name>\n"
            << label("invariant", "x &lt;= " + std::to_string(i % 9 + 2))
            << label("comments", "location " + std::to_string(i));
        if (i % 7 == 3) xml << "      <committed/>\n";
        if (i % 7 == 5) xml << "      <urgent/>\n";
        xml << "    </location>\n";
    }
    xml << "    <init ref=\"id0\"/>\n";
    for (long i = 0; i < locations; ++i) {
        const std::string n = std::to_string(i % 9 + 1);
        xml << "    <transition>\n      <source ref=\"id" << i << "\"/>\n      <target ref=\"id"
            << (i + 1) % locations << "\"/>\n";
        switch (i % 4) {
            case 0:
                xml << label("guard",
                             "x &gt;= 1 &amp;&amp; v &lt; 1000 - " + n + " &amp;&amp; g != " + n)
                    << label("assignment", "x = 0, v = v + " + n + ", g = (g + v) % 1000");
                break;
            case 1:
                xml << label("select", "s : int[0,9]") << label("guard", "v != s")
                    << label("synchronisation", "a!")
                    << label("assignment", "arr[s] = v % 100, y = 0");
                break;
            case 2:
                xml << label("synchronisation", "u?") << label("assignment", "v = f(v)");
                break;
            default:
                xml << label("guard", "g &lt; K * 100") << label("synchronisation", "b!")
                    << label("assignment", "g = 0");
                break;
        }
        xml << "      <nail x=\"" << i % 1000 << "\" y=\"0\"/>\n    </transition>\n";
    }
    xml << "  </template>\n  <system>system P;</system>\n</nta>\n.\n";
}

}  // namespace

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
        writeRing(xml, locations);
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
