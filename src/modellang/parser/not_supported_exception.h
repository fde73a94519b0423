// Thrown by a builder operation that the builder does not accept.
//
// Deliberately not a TypeException: the parser and the XML reader do not catch
// it, so a construct that reaches the wrong builder ends the parse and reaches
// the code that started the front end, with a message naming the operation.
#pragma once

#include <exception>
#include <string>

namespace KESTO {

class NotSupportedException : public std::exception {
public:
    explicit NotSupportedException(const char* message) : message(message) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

}  // namespace KESTO
