/*
 * Passes the variadic arguments to setMessage, which formats them printf-style.
 */
#include "verifier/checker/invalid_options_exception.h"

InvalidOptionsException::InvalidOptionsException(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    setMessage(format, arguments);
    va_end(arguments);
}
