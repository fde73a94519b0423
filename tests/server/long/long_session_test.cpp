#include <gtest/gtest.h>

#include <string>

#include "server_process.h"
#include "session_fixture.h"

namespace {

// A model of tests/models, a property and the answers to loading it and
// checking the property.
struct Cycle {
    std::string input;
    std::string answers;
};

Cycle cycle(const char* model, const char* property, const std::string& accepted,
            const char* letter) {
    return {session::load(session::testModel(model)) + session::check(property),
            accepted + "ok\n" + letter + "\n-1 0 \n"};
}

// One server loads and checks the test models a thousand times; after the
// first cycle its memory stays put. Freed memory goes back to use at once
// (no quarantine under the address sanitizer), so that resident memory
// measures what the server holds.
TEST(LongSession, ThousandLoadCheckCyclesInBoundedMemory) {
    const Cycle cycles[] = {
        cycle("fischer", "E<> P(1).req", session::testModelAccepted("fischer"), "T"),
        cycle("train_gate", "E<> Train(0).Appr", session::testModelAccepted("train_gate"), "T"),
        cycle("dispatch", "E<> exists (w : worker_t) Worker(w).busy",
              session::testModelAccepted("dispatch"), "T"),
    };
    ServerProcess server({"ASAN_OPTIONS=quarantine_size_mb=0:malloc_context_size=0:poison_heap=0"});
    ASSERT_EQ(server.read(5), session::banner);
    long afterFirst = 0;
    for (int k = 0; k < 1000; ++k) {
        const Cycle& c = cycles[k % std::size(cycles)];
        server.send(c.input);
        ASSERT_EQ(server.read(c.answers.size()), c.answers) << "cycle " << k;
        if (k == 0) afterFirst = server.residentKilobytes();
    }
    const long atEnd = server.residentKilobytes();
    EXPECT_LT(atEnd - afterFirst, 4096) << afterFirst << " kB after the first cycle";
    int status = -1;
    EXPECT_EQ(server.finish(status), "");
    EXPECT_EQ(status, 0);
}

}  // namespace
