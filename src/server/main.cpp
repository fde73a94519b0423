// The verification server: a client starts it as a child process and drives
// it through the command protocol on standard input and output.
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "server/command_loop.h"
#include "server/session.h"

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // One buffered stream each way; the compiler's listings go to std::cout
    // as well, so they stay in order with the answers.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    Session session(std::cin, std::cout);
    return runCommandLoop(session);
}
