// InvalidOptionsException: verifier options that are invalid in themselves,
// whatever the model; no step of the configuration throws it. The message is
// formatted printf-style (printf_exception.h).
#pragma once

#include "verifier/checker/printf_exception.h"

class InvalidOptionsException : public PrintfException {
public:
    explicit InvalidOptionsException(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
