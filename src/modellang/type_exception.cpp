/*
 * Builds TypeException messages from a plain string, or from the text that a boost::format
 * renders.
 */
#include "modellang/type_exception.h"

#include <boost/format.hpp>

namespace KESTO {

TypeException::TypeException(const std::string& message) : std::runtime_error(message) {}

TypeException::TypeException(const boost::format& message) : std::runtime_error(message.str()) {}

}  // namespace KESTO
