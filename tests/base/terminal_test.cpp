/*
 * Tests the progress spinner and the dumb-terminal check over a pseudo terminal, then source path
 * shortening and process time. The fixture opens the terminal pair, wraps the client descriptor in
 * a FILE* and saves TERM. TearDown closes both sides, restores or unsets TERM and calls
 * resetDumbTerminal, as setTerm does after each change.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "base/process_time.h"
#include "base/progress.h"
#include "base/source_path.h"

namespace {

// A pseudo terminal: showProgress writes to the FILE* over its client side
// and the test reads what arrived at the controlling side.
class PseudoTerminal : public testing::Test {
protected:
    void SetUp() override {
        if (const char* term = std::getenv("TERM")) saved_ = term;
        ASSERT_EQ(openpty(&controller_, &client_, nullptr, nullptr, nullptr), 0);
        file_ = fdopen(client_, "w");
        ASSERT_NE(file_, nullptr);
    }
    void TearDown() override {
        // fclose also closes client_, since fdopen handed that descriptor to the stream.
        if (file_ != nullptr) std::fclose(file_);
        close(controller_);
        if (const char* term = saved_.empty() ? nullptr : saved_.c_str()) {
            setenv("TERM", term, 1);
        } else {
            unsetenv("TERM");
        }
        base::resetDumbTerminal();
    }
    void setTerm(const char* term) {
        setenv("TERM", term, 1);
        base::resetDumbTerminal();
    }
    std::string output() {
        char buffer[64];
        // One read of up to 64 bytes; an error or no data yields an empty string.
        const ssize_t n = read(controller_, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }

    int controller_ = -1;
    int client_ = -1;
    std::FILE* file_ = nullptr;
    std::string saved_;
};

TEST_F(PseudoTerminal, SpinnerCyclesOnATerminal) {
    setTerm("xterm");
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        base::showProgress(file_);
        // No fflush comes before this read, so the two bytes arriving show that showProgress
        // writes them out itself.
        const std::string step = output();
        ASSERT_EQ(step.size(), 2u);
        EXPECT_EQ(step[1], '\b');
        seen += step[0];
    }
    // The position is process-wide, so the cycle may start anywhere.
    EXPECT_NE(std::string("|/-\\|/-\\").find(seen.substr(0, 4)), std::string::npos) << seen;
    EXPECT_EQ(seen[4], seen[0]);
}

TEST_F(PseudoTerminal, DumbTerminalAndNonTerminalPrintNothing) {
    setTerm("dumb");
    EXPECT_TRUE(base::isDumbTerminal());
    base::showProgress(file_);
    std::fputc('x', file_);
    std::fflush(file_);
    // Reading exactly "x" shows that nothing was written before it.
    EXPECT_EQ(output(), "x");

    std::FILE* plain = std::tmpfile();
    ASSERT_NE(plain, nullptr);
    setTerm("xterm");
    base::showProgress(plain);
    EXPECT_EQ(std::ftell(plain), 0);
    std::fclose(plain);
}

TEST(SourcePath, KeepsTheLastDirectoryOrOneMore) {
    struct Case {
        const char* path;
        const char* prefix;
        const char* shortened;
    };
    // Keeps the last directory and the file; when that directory equals the prefix, one more is
    // kept, so "/top/a/b/c" with "b" gives "a/b/c".
    const Case cases[] = {
        {"file.cpp", "x", "file.cpp"},
        {"a/b/c", "x", "b/c"},
        {"a/b/c", "b", "a/b/c"},
        {"/top/a/b/c", "b", "a/b/c"},
        {"b/c", "b", "b/c"},  // the directory opens the path
        {"/c", "", "/c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::shortenSourcePath(c.path, c.prefix), c.shortened) << c.path;
    }
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST(ProcessTime, CountsSeconds) {
    const double start = base::processSeconds();
    const double cpuStart = cpuSeconds();
    // volatile keeps the increments from being dropped, so the loop really spends the process time
    // that it measures.
    volatile uint64_t sink = 0;
    while (cpuSeconds() - cpuStart < 0.05) sink = sink + 1;
    const double used = base::processSeconds() - start;
    EXPECT_GT(used, 0.03);
    EXPECT_LT(used, 0.5);
}

}  // namespace
