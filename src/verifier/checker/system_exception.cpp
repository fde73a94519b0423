/*
 * Builds the exception's message from a printf-style format and its variadic arguments.
 */
#include "verifier/checker/system_exception.h"

SystemException::SystemException(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    setMessage(format, arguments);
    va_end(arguments);
}
