// SystemException: a combination of search options the model checker cannot
// serve for the model ("$..." message keys, which the client translates).
#pragma once

#include <exception>
#include <string>

class SystemException : public std::exception {
public:
    explicit SystemException(std::string message) : message(std::move(message)) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};
