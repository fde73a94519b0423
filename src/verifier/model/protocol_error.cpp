/*
 * A 300-character message keeps its first 255 characters, then the terminator.
 */
#include "verifier/model/protocol_error.h"

#include <algorithm>

ClientError::ClientError(std::string_view message) noexcept {
    const std::size_t length = std::min(message.size(), maxLength);
    std::copy_n(message.data(), length, text);
    text[length] = '\0';
}
