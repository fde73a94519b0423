// The verifier's own exception classes, one per kind of failure:
// - Bug (std::logic_error): an impossible branch or a call that must never
//   happen; never caught by type.
// - RuntimeError (std::runtime_error): a limit of the verifier that a model
//   exceeds.
// - CannotEvaluateExpression (std::runtime_error): byte code that fails while
//   evaluating, with the failing instruction's source position.
// - CompileError (std::runtime_error): a model construct the compiler
//   rejects, with its source position.
// - InitialStateUndefinedException (std::runtime_error): "The initial state
//   is undefined".
//
// Each derives directly from its standard base; none derives from another.
// Messages are kept exactly as given ("$..." keys are translated by the
// client). Positions are stored as given: an end of -1 reads back as
// 0xFFFFFFFF, the "no source" end of KESTO::position_t.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

#include <boost/format/format_fwd.hpp>

#include "dbm/bound_out_of_range.h"
#include "modellang/position.h"

class Bug : public std::logic_error {
public:
    explicit Bug(const std::string& message);
    // The format's arguments must be bound; its rendered text is the message.
    explicit Bug(const boost::format& message);
};

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message);
};

class CannotEvaluateExpression : public std::runtime_error {
public:
    CannotEvaluateExpression(const std::string& message, int32_t start, int32_t end);
    KESTO::position_t getPosition() const { return position; }

private:
    KESTO::position_t position;
};

class CompileError : public std::runtime_error {
public:
    CompileError(const std::string& message, int32_t start, int32_t end);
    KESTO::position_t getPosition() const { return position; }

private:
    KESTO::position_t position;
};

class InitialStateUndefinedException : public std::runtime_error {
public:
    InitialStateUndefinedException();
};

// The evaluation error of a clock bound outside the range of the zone library
// (dbm/bound.h): a clock constraint's bound, or a zone whose closure would
// need one.
inline constexpr const char* clockBoundOutOfRange = "Clock bound is out of range";

// Throws CannotEvaluateExpression clockBoundOutOfRange at the position (none
// by default).
[[noreturn]] void failClockBoundOutOfRange(KESTO::position_t position = {});

// Runs an operation on zones; when its exact result needs a bound outside the
// zone library's range (dbm::BoundOutOfRange), it fails as
// failClockBoundOutOfRange at the position. A query turns that exception into
// the same error wherever its pipeline meets it; this is for where a position
// is known, or where a zone is operated on outside a query or inside an
// evaluation.
template <typename ZoneOperation>
decltype(auto) reportingBoundsOutOfRange(ZoneOperation&& operation,
                                         KESTO::position_t position = {}) {
    try {
        return operation();
    } catch (const dbm::BoundOutOfRange&) {
        failClockBoundOutOfRange(position);
    }
}

// Runs an evaluation that may only fail with CannotEvaluateExpression: that
// passes to the caller, any other exception ends the process, so evaluation
// fails in no other way.
template <typename Evaluation>
decltype(auto) lettingOnlyEvaluationErrorsOut(Evaluation&& evaluation) {
    try {
        return evaluation();
    } catch (const CannotEvaluateExpression&) {
        throw;
    } catch (...) {
        std::terminate();
    }
}
