// SystemException: a combination of search options the model checker cannot
// serve for the model ("$..." message keys, which the client translates).
// The message is formatted printf-style (printf_exception.h).
#pragma once

#include "verifier/checker/printf_exception.h"

class SystemException : public PrintfException {
public:
    explicit SystemException(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
