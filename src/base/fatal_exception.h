#pragma once
// base::FatalException: an error that ends the operation throwing it and,
// reported by the server, the server itself. It carries one message text
// (a message key such as "$Combinatorial_explosion_caused_overflow") that
// must outlive the exception: the exception neither copies nor frees it.

#include <exception>

namespace base {

class FatalException : public std::exception {
public:
    explicit FatalException(const char* message) noexcept : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

}  // namespace base
