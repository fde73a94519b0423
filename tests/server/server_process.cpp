/*
 * Runs the server binary as a child process with pipes on its standard input and output, so tests
 * can feed it a session and read its answers. The constructor spawns it with a merged environment.
 * send writes input while draining output into the buffer, read and finish take from that buffer,
 * and collect fills it. finish closes the input and waits for the exit, so it comes last; the
 * destructor kills and reaps any child still running.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

extern char** environ;

namespace {

// No test waits longer for the server than this.
constexpr int answerTimeoutMs = 60000;

// Puts the step's name before the current errno as a number, so it must follow right after the
// call that set errno.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::to_string(errno));
}

}  // namespace

ServerProcess::ServerProcess(const std::vector<std::string>& environment) {
    // A server that ends early must fail the test, not kill it.
    signal(SIGPIPE, SIG_IGN);
    int toServer[2];
    int fromServer[2];
    // O_CLOEXEC keeps the unused pipe ends out of the child; only the descriptors duplicated onto
    // 0 and 1 survive the exec.
    check(pipe2(toServer, O_CLOEXEC) == 0 && pipe2(fromServer, O_CLOEXEC) == 0, "pipe");
    // The given entries replace inherited ones of the same name.
    std::vector<char*> env;
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        // Compares the names before the first '=' of both entries: a given "PATH=/x" matches an
        // inherited "PATH=..." entry, which is then left out.
        const auto named = [&](const std::string& given) {
            const std::size_t end = given.find('=');
            return entry.substr(0, entry.find('=')) == std::string_view(given).substr(0, end);
        };
        if (std::none_of(environment.begin(), environment.end(), named)) env.push_back(*e);
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
    char* argv[] = {const_cast<char*>(TEMPRA_SERVER), nullptr};
    const int spawned = posix_spawn(&pid, TEMPRA_SERVER, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends so that closing input gives the server end of input, and
    // output reaches end of file once the server exits.
    close(toServer[0]);
    close(fromServer[1]);
    input = toServer[1];
    output = fromServer[0];
    check(spawned == 0, "posix_spawn");
    // Nonblocking writes let send go back to polling instead of stalling when the pipe is full.
    check(fcntl(input, F_SETFL, O_NONBLOCK) == 0, "fcntl");
}

ServerProcess::~ServerProcess() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// Returns false once output has reached end of file or is already closed. With a zero timeout,
// nothing ready still returns true; with a positive one, expiry throws.
bool ServerProcess::collect(int timeoutMs) {
    if (output < 0) return false;
    pollfd ready{output, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) {
        if (timeoutMs > 0) throw std::runtime_error("no answer from the server");
        return true;
    }
    char chunk[65536];
    const ssize_t n = ::read(output, chunk, sizeof chunk);
    if (n <= 0) {
        close(output);
        output = -1;
        return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

void ServerProcess::send(std::string_view text) {
    while (!text.empty()) {
        pollfd ready[2] = {{input, POLLOUT, 0}, {output, POLLIN, 0}};
        check(poll(ready, output < 0 ? 1 : 2, answerTimeoutMs) > 0, "server stopped reading");
        // Draining answers while waiting to write avoids a deadlock in which the server blocks on
        // a full output pipe while the test blocks on a full input pipe.
        if (ready[1].revents) collect(0);
        if (ready[0].revents & (POLLERR | POLLHUP)) throw std::runtime_error("server ended");
        if (ready[0].revents & POLLOUT) {
            const ssize_t n = write(input, text.data(), text.size());
            // The pipe filled between poll and write; poll again.
            if (n < 0 && errno == EAGAIN) continue;
            check(n > 0, "write");
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }
}

std::string ServerProcess::read(std::size_t n) {
    // Stops once n bytes are buffered or output ends; after the end it returns fewer bytes than
    // asked.
    while (buffer.size() < n && collect(answerTimeoutMs)) {
    }
    std::string answer = buffer.substr(0, n);
    buffer.erase(0, answer.size());
    return answer;
}

std::string ServerProcess::finish(int& status) {
    close(input);
    input = -1;
    // Reads to end of file so that every answer written before the exit is kept.
    while (collect(answerTimeoutMs)) {
    }
    int raw = 0;
    check(waitpid(pid, &raw, 0) == pid, "waitpid");
    pid = -1;
    // A signal-ended server reports 128 plus the signal number, so SIGKILL (9) gives 137.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::string rest;
    rest.swap(buffer);
    return rest;
}

// Reads VmRSS from the child's Linux proc status file; -1 if that line is missing or the file
// cannot be read.
long ServerProcess::residentKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

std::string runSession(std::string_view input, int& status,
                       const std::vector<std::string>& environment) {
    ServerProcess server(environment);
    server.send(input);
    return server.finish(status);
}
