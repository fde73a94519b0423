// InputError: the client's input text (a property) is faulty; its text is
// the first error found in it. Answered like every ClientError.
#pragma once

#include <string_view>

#include "verifier/model/protocol_error.h"

class InputError : public ClientError {
public:
    explicit InputError(std::string_view message) noexcept : ClientError(message) {}
};
