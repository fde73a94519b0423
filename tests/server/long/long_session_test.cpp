#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime (the header that declares it comes with
// clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "server/command_loop.h"
#include "server/session.h"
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

const std::vector<Cycle>& testCycles() {
    static const std::vector<Cycle> cycles = {
        cycle("fischer", "E<> P(1).req", session::testModelAccepted("fischer"), "T"),
        cycle("train_gate", "E<> Train(0).Appr", session::testModelAccepted("train_gate"), "T"),
        cycle("dispatch", "E<> exists (w : worker_t) Worker(w).busy",
              session::testModelAccepted("dispatch"), "T"),
    };
    return cycles;
}

// One server loads and checks the test models a thousand times; after the
// first cycle its memory stays put. Freed memory goes back to use at once
// (no quarantine under the address sanitizer), so that resident memory
// measures what the server holds.
TEST(LongSession, ThousandLoadCheckCyclesInBoundedMemory) {
    const auto& cycles = testCycles();
    ServerProcess server({"ASAN_OPTIONS=quarantine_size_mb=0:malloc_context_size=0:poison_heap=0"});
    ASSERT_EQ(server.read(5), session::banner);
    long afterFirst = 0;
    for (int k = 0; k < 1000; ++k) {
        const Cycle& c = cycles[k % cycles.size()];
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

// The bytes the heap holds, as the allocator counts them (the address
// sanitizer's when it is built in): unlike resident memory, the figure moves
// only when something is allocated or freed. The C library's count takes
// the blocks a thread caches for reuse as held; those of an ended thread are
// free again.
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The command loop of one session, run in this process on the cycles
// 0..count-1 until the end of their input (which releases the model
// checker, the last model staying loaded). It runs on a thread of its own,
// ended before the heap is counted (liveHeapBytes).
void runCycles(Session& session, std::istream& in, std::ostream& out, int count) {
    const auto& cycles = testCycles();
    std::string input;
    std::string answers = session::banner;
    for (int k = 0; k < count; ++k) {
        input += cycles[k % cycles.size()].input;
        answers += cycles[k % cycles.size()].answers;
    }
    std::thread([&] {
        std::stringbuf inputBuffer(input, std::ios::in);
        std::stringbuf outputBuffer(std::ios::out);
        in.rdbuf(&inputBuffer);
        in.clear();
        out.rdbuf(&outputBuffer);
        EXPECT_EQ(runCommandLoop(session), 0);
        EXPECT_EQ(outputBuffer.str(), answers);
        in.rdbuf(nullptr);
        out.rdbuf(nullptr);
    }).join();
}

// What loading and checking a model leaves behind must go with the model:
// after a warm-up, further cycles of one session add no heap bytes, measured
// between points where the session holds the same model. The C library's
// count may still move by a few bytes either way (the sanitizer's does not).
TEST(LongSession, LoadCheckCyclesKeepNothingPerCycle) {
    constexpr int cycleCount = 12;  // a multiple of the three models
    constexpr std::size_t bytesPerCycle = 16;
    std::istream in(nullptr);
    std::ostream out(nullptr);
    Session session(in, out);
    runCycles(session, in, out, cycleCount);
    const std::size_t afterWarmUp = liveHeapBytes();
    runCycles(session, in, out, cycleCount);
    const std::size_t afterMore = liveHeapBytes();
    EXPECT_LE(afterMore, afterWarmUp + cycleCount * bytesPerCycle)
        << afterWarmUp << " bytes after the warm-up, " << afterMore << " after as many cycles more";
}

}  // namespace
