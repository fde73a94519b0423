#include "verifier/checker/printf_exception.h"

#include <cstdio>

void PrintfException::setMessage(const char* format, va_list arguments) noexcept {
    // vsnprintf cuts the text to the buffer and always ends it.
    std::vsnprintf(message, sizeof message, format, arguments);
}
