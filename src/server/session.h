// Session: what the commands of one server process share: the client's
// input and output streams, the search options, the zone output format, the
// current system document (the last model loaded without errors, or none)
// and the model checker built for it with the current options (or none).
//
// Every command handler takes the session, reads the further input it needs
// from it, writes its whole answer, and reports failure only by throwing.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "base/ref.h"
#include "modellang/system.h"
#include "verifier/checker/model_checker.h"
#include "verifier/checker/verifier_options.h"

class SymbolicState;

class Session {
public:
    Session(std::istream& in, std::ostream& out) : in(in), out(out) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::istream& in;
    std::ostream& out;

    VerifierOptions options;
    // The zone format of written states: 1 the minimal constraints of their
    // zone, 0 every finite bound. Traces are always minimal.
    int32_t zoneFormat = 1;

    KESTO::TimedAutomataSystem* getDocument() const { return document.get(); }
    // Makes the document current (none for null), after releasing the model
    // checker of the previous one.
    void setDocument(std::unique_ptr<KESTO::TimedAutomataSystem> next);

    // The current model checker, built for the current document and a copy
    // of the options when there is none. Without a document it throws
    // ProtocolError "No system received". Compile errors do not throw: they
    // are in the document's error list afterwards.
    ModelChecker& ensureModelChecker();
    void releaseModelChecker() { modelChecker.reset(); }

    // The state in the current zone format.
    void writeState(const SymbolicState& state);

private:
    std::unique_ptr<KESTO::TimedAutomataSystem> document;
    // Declared after the document, which it points to, so it goes first.
    base::Ref<ModelChecker> modelChecker;
};

using CommandHandler = void (*)(Session&);
