// PrintfException: the base of the model checker's exceptions whose message
// their constructor formats printf-style. The message lives in the
// exception: at most 255 characters in a buffer of 256, a longer text cut
// there. Derived constructors take the format and its arguments, marked as a
// printf format so that the compiler checks the arguments and flags a format
// that is not a literal (client text goes in as an argument, never as the
// format), and hand them to setMessage.
#pragma once

#include <cstdarg>
#include <exception>

class PrintfException : public std::exception {
public:
    const char* what() const noexcept override { return message; }

protected:
    PrintfException() = default;
    void setMessage(const char* format, va_list arguments) noexcept;

private:
    char message[256] = "";
};
