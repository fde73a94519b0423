// Sessions the fuzzer found ending the server: each now runs to the end of
// its input, which ends the server with status 0.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "server_process.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FuzzRegressions, SessionsRunToTheEndOfTheirInput) {
    for (const char* name : {"liveness_in_session.txt"}) {
        SCOPED_TRACE(name);
        const std::string session = contents(std::string(TEMPRA_SERVER_REGRESSIONS) + "/" + name);
        ASSERT_FALSE(session.empty());
        ServerProcess server;
        server.send(session);
        int status = -1;
        server.finish(status);
        EXPECT_EQ(status, 0);
    }
}

}  // namespace
