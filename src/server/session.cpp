/*
 * Builds the model checker lazily for the current document and drops it whenever the document
 * changes.
 */
#include "server/session.h"

#include <utility>

#include "server/client_input.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/symbolic_state.h"

void Session::setDocument(std::unique_ptr<KESTO::TimedAutomataSystem> next) {
    // The checker points into the old document, so it has to go before that document is destroyed.
    releaseModelChecker();
    document = std::move(next);
}

ModelChecker& Session::ensureModelChecker() {
    if (!modelChecker) {
        if (!document) throw ProtocolError("No system received");
        servingClientInput(
            [this] { modelChecker.reset(new ModelChecker(document.get(), options)); });
    }
    return *modelChecker;
}

void Session::writeState(const SymbolicState& state) {
    state.writeTo(out, zoneFormat == 1);
}
