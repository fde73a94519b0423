/*
 * Turns printf-style error and warning messages into strings and forwards them to the string
 * overloads of the same name. refuse reports an unsupported construct by throwing
 * NotSupportedException.
 */
#include "modellang/parser/abstract_builder.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "modellang/parser/not_supported_exception.h"

namespace KESTO {

namespace {

// Formats into 256 characters; vsnprintf keeps the first 255 and the NUL.
std::string format(const char* fmt, va_list args) {
    char buffer[256] = "";
    // Longer messages are cut to 255 characters.
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    return buffer;
}

}  // namespace

void AbstractBuilder::handleError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    // The argument list is closed before the string overload runs.
    va_end(args);
    handleError(message);
}

void AbstractBuilder::handleWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string message = format(fmt, args);
    va_end(args);
    handleWarning(message);
}

void AbstractBuilder::refuse(const char* message) {
    throw NotSupportedException(message);
}

}  // namespace KESTO
