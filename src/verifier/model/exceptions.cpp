/*
 * Constructs the verifier's exception classes and throws the out-of-range clock bound error.
 * Signed start and end positions become the unsigned fields of KESTO::position_t through
 * positionOf.
 */
#include "verifier/model/exceptions.h"

#include <boost/format.hpp>

namespace {

KESTO::position_t positionOf(int32_t start, int32_t end) {
    // A plain cast: an end of -1 is stored as 0xFFFFFFFF.
    return {static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
}

}  // namespace

Bug::Bug(const std::string& message) : std::logic_error(message) {}

// The message is the format's rendered text at construction.
Bug::Bug(const boost::format& message) : std::logic_error(message.str()) {}

RuntimeError::RuntimeError(const std::string& message) : std::runtime_error(message) {}

CannotEvaluateExpression::CannotEvaluateExpression(const std::string& message, int32_t start,
                                                   int32_t end)
    : std::runtime_error(message), position(positionOf(start, end)) {}

CompileError::CompileError(const std::string& message, int32_t start, int32_t end)
    : std::runtime_error(message), position(positionOf(start, end)) {}

InitialStateUndefinedException::InitialStateUndefinedException()
    : std::runtime_error("The initial state is undefined") {}

void failClockBoundOutOfRange(KESTO::position_t position) {
    // Casting back to int32_t reverses positionOf, so the thrown position equals the given one.
    throw CannotEvaluateExpression(clockBoundOutOfRange, static_cast<int32_t>(position.start),
                                   static_cast<int32_t>(position.end));
}
