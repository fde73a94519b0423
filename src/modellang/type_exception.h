// The one exception class of the model-language library.
//
// Thrown where an error cannot be reported in place (duplicate definitions,
// builder errors); the parser's actions catch it and report its message as an
// error at the current source range. Messages are plain text or message keys;
// keys with "%1%" placeholders come through boost::format, with names from the
// model only ever bound as arguments, never as the format itself.
#pragma once

#include <stdexcept>
#include <string>

#include <boost/format/format_fwd.hpp>

namespace KESTO {

class TypeException : public std::runtime_error {
public:
    explicit TypeException(const std::string& message);
    explicit TypeException(const boost::format& message);
};

}  // namespace KESTO
