// The errors of a client that the server answers with their text and then
// goes on with the next command:
// - ProtocolError: the client broke the command protocol (a malformed state,
//   an unknown command, input that ended too early) or sent something the
//   server cannot serve;
// - InputError (server/input_error.h): the client's input text is faulty.
//
// ClientError holds the text in the exception itself, cut to at most 255
// characters and always terminated, so throwing and copying never allocate.
// It is taken as given: a caller composes a text that contains client input
// (an unknown command line, say) before it builds the exception, and no text
// is ever read as a format.
#pragma once

#include <cstddef>
#include <exception>
#include <string_view>

class ClientError : public std::exception {
public:
    static constexpr std::size_t maxLength = 255;

    const char* what() const noexcept override { return text; }

protected:
    explicit ClientError(std::string_view message) noexcept;

private:
    char text[maxLength + 1];
};

class ProtocolError : public ClientError {
public:
    explicit ProtocolError(std::string_view message) noexcept : ClientError(message) {}
};
