// ProtocolError: a client broke the command protocol (a malformed state, an
// unknown command, input that ended too early). The command loop answers it
// with its text and goes on with the next command.
//
// The text is held in the exception itself, cut to at most 255 characters and
// always terminated, so throwing and copying never allocate. It is taken as
// given: a caller composes a text that contains client input (an unknown
// command line, say) before it builds the exception, and no text is ever read
// as a format.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

class ProtocolError : public std::exception {
public:
    static constexpr std::size_t maxLength = 255;

    explicit ProtocolError(std::string_view message) noexcept;
    const char* what() const noexcept override { return text; }

private:
    char text[maxLength + 1];
};
