// No input of a client ends the server. A client's model, property, option
// or state can make the verifier fail in ways no document collects as an
// error: a malformed XML document, a model or property beyond what the
// verifier handles (an undefined range, a clock constant out of range, too
// many locations, a broadcast explosion, an option combination the model
// rules out), an evaluation that fails. The command steps that process such
// input run through servingClientInput, which turns these failures into a
// ProtocolError with the same text: the client gets the error answer and the
// server goes on. Bug, a fault of the server's own, passes and ends it.
#pragma once

#include <stdexcept>

#include "base/fatal_exception.h"
#include "verifier/checker/system_exception.h"
#include "verifier/compiler/expression_analyser.h"
#include "verifier/model/protocol_error.h"

template <typename Step>
decltype(auto) servingClientInput(Step&& step) {
    try {
        return step();
    } catch (const std::runtime_error& failure) {
        throw ProtocolError(failure.what());
    } catch (const UndefinedRangeException& failure) {
        throw ProtocolError(failure.what());
    } catch (const base::FatalException& failure) {
        throw ProtocolError(failure.what());
    } catch (const SystemException& failure) {
        throw ProtocolError(failure.what());
    }
}
