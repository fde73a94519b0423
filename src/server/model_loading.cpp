/*
 * Reads a model block, parses it into a new document and, only when parsing finds no errors, makes
 * it the session's document, builds the model checker from it and probes its initial state. Until
 * setDocument runs, any failure leaves the previous document in place. After it, every failure or
 * rejection clears the document again, and only acceptance keeps it. The answers are built from
 * writeItems, writeNames and writeEscaped.
 */
#include "server/model_loading.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "modellang/typecheck/parse_entry_points.h"
#include "server/client_input.h"
#include "server/protocol_text.h"
#include "verifier/model/clock_info.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/process.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"

namespace {

bool oldSyntax() {
    static const bool present = std::getenv("TEMPRA_OLD_SYNTAX") != nullptr;
    return present;
}

void writeRejection(std::ostream& out, KESTO::TimedAutomataSystem& document) {
    out << "ok\n";
    writeItems(out, "error", document.getErrors());
    writeItems(out, "warning", document.getWarnings());
    out << ".\n0\n";
}

void writeUndefinedInitialState(std::ostream& out) {
    out << "ok\nerror\n";
    writeEscaped(out, "/nta");
    // The same place writeItems gives an error without a position: the whole document.
    out << "0 0 0 0\n";
    writeEscaped(out, "The initial state is undefined");
    out << ".\n0\n";
}

void writeAcceptance(std::ostream& out, KESTO::TimedAutomataSystem& document,
                     const System& system) {
    out << "ok\n";
    writeItems(out, "warning", document.getWarnings());
    out << ".\n1\n";
    std::vector<std::string> names;
    for (const VariableInfo& variable : integerInfoTable().entries())
        names.push_back(variable.name);
    for (const VariableInfo& meta : metaInfoTable().entries()) {
        if (!meta.isHidden()) names.push_back(meta.name);
    }
    writeNames(out, names);
    names.clear();
    for (const ClockInfo& clock : clockTable()) {
        if (clock.index != tauClock()) names.push_back(clock.name);
    }
    writeNames(out, names);
    for (const base::Ref<Process>& process : system.getProcesses()) {
        out << process->getName() << "\n" << process->templateName << "\n";
        for (const auto& [parameter, argument] : process->parameterBindings) {
            out << parameter << "\n";
            writeEscaped(out, argument);
        }
        out << ".\n";
    }
    out << ".\n";
}

}  // namespace

void newXMLSystem2(Session& session) {
    session.releaseModelChecker();
    std::unique_ptr<KESTO::TimedAutomataSystem> loaded;
    {
        // The text is dropped once parsed, before compiling, which is when a
        // large model's memory peaks.
        std::string text;
        // On failure nothing has changed: loaded is still empty and the session keeps its
        // document.
        if (!readBlock(session.in, text))
            throw ProtocolError("Protocol violation when receiving system");
        loaded = std::make_unique<KESTO::TimedAutomataSystem>();
        servingClientInput([&] { KESTO::loadXmlModelText(text, loaded.get(), !oldSyntax()); });
    }
    // These errors come from parsing; the new document was never installed, so the previous one
    // stays current.
    if (loaded->hasErrors()) {
        writeRejection(session.out, *loaded);
        return;
    }

    session.setDocument(std::move(loaded));
    KESTO::TimedAutomataSystem& document = *session.getDocument();
    enum class Outcome { accepted, compileErrors, undefinedInitialState };
    Outcome outcome;
    try {
        outcome = servingClientInput([&] {
            ModelChecker& checker = session.ensureModelChecker();
            // The parse found no errors, so errors here were added while ensureModelChecker built
            // the checker.
            if (document.hasErrors()) return Outcome::compileErrors;
            try {
                // The initial state is computed only to learn whether it is defined, and released
                // at once.
                checker.getSystem()->getInitialState()->release();
            } catch (const InitialStateUndefinedException&) {
                return Outcome::undefinedInitialState;
            }
            return Outcome::accepted;
        });
    } catch (...) {
        // Any failure after setDocument, including one servingClientInput rethrows as
        // ProtocolError, removes the half-accepted document before the loop answers the error.
        session.setDocument(nullptr);
        throw;
    }
    switch (outcome) {
        case Outcome::accepted:
            writeAcceptance(session.out, document, *session.ensureModelChecker().getSystem());
            // Returns so that the accepted document stays current.
            return;
        case Outcome::compileErrors:
            writeRejection(session.out, document);
            break;
        case Outcome::undefinedInitialState:
            writeUndefinedInitialState(session.out);
            break;
    }
    session.setDocument(nullptr);
}
