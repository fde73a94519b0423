// ServerProcess: tempra-server started as a child process with its standard
// input and output on pipes, as a client starts it. The test sends text,
// reads answers byte for byte and ends the session by closing the input.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ServerProcess {
public:
    // Starts the server with the test's environment and the given
    // "NAME=value" entries, which replace inherited ones.
    explicit ServerProcess(const std::vector<std::string>& environment = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Writes the whole text, collecting the answers meanwhile so that
    // neither side blocks.
    void send(std::string_view text);
    // The next n bytes of output (fewer only when the output ends first).
    std::string read(std::size_t n);
    // Closes the input and waits for the end: the rest of the output and
    // the exit status (128 + signal when a signal ended the server).
    std::string finish(int& status);
    // The server's resident memory in kB (VmRSS).
    long residentKilobytes() const;

private:
    // Moves available output into the buffer, waiting for it at most the
    // timeout (then it throws, unless the timeout is 0); false once the
    // output has ended.
    bool collect(int timeoutMs);

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string buffer;
};

// Runs a whole session: the banner, the answers to the input, the status.
std::string runSession(std::string_view input, int& status,
                       const std::vector<std::string>& environment = {});
