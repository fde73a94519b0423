/*
 * Reads command lines from the session's input, finds each word's handler through a hashed word
 * table and runs it, answering what it throws as an error. The word table is built from the slot
 * table's words, so the slot it finds indexes the handler directly. Each answer is flushed before
 * the next line is read.
 */
#include "server/command_loop.h"

#include <array>
#include <new>
#include <string>
#include <string_view>

#include "server/model_loading.h"
#include "server/option_commands.h"
#include "server/property_command.h"
#include "server/simulation_commands.h"
#include "server/word_table.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/protocol_line.h"

namespace {

// Cut at 18, a longer line still exceeds getInitialState, the longest command word at 15
// characters, so the cut never turns it into a command.
constexpr std::size_t maxCommandLength = 18;

constexpr const char* outOfMemoryPage = "https://tempra.example.org/out-of-memory";

// The handler of each command word by its slot; the word "quit" has none.
struct Command {
    std::string_view word;
    CommandHandler handler;
};

const std::array<Command, WordTable::slotCount>& commandSlots() {
    static const std::array<Command, WordTable::slotCount> slots = [] {
        std::array<Command, WordTable::slotCount> table{};
        // A null handler is how the loop recognises quit.
        table[4] = {"quit", nullptr};
        table[7] = {"version", version};
        table[10] = {"setOptions", setOptions};
        table[13] = {"newXMLSystem2", newXMLSystem2};
        table[14] = {"getOptionsInfo", getOptionsInfo};
        table[15] = {"modelCheck", modelCheck};
        table[19] = {"getTransitions", getTransitions};
        table[20] = {"getInitialState", getInitialState};
        return table;
    }();
    return slots;
}

// Command words are 4 to 15 characters long and hashed on their fourth.
const Command* findCommand(std::string_view line) {
    static const WordTable words = [] {
        WordTable::Slots slots;
        for (std::size_t slot = 0; slot < WordTable::slotCount; ++slot)
            slots[slot] = commandSlots()[slot].word;
        return WordTable(4, 15, 3,
                         {{'I', 5}, {'O', 0}, {'T', 5}, {'X', 0}, {'e', 5}, {'s', 0}, {'t', 0}},
                         slots);
    }();
    // A negative slot means no word matched.
    const int32_t slot = words.find(line);
    return slot < 0 ? nullptr : &commandSlots()[static_cast<std::size_t>(slot)];
}

void answerError(std::ostream& out, const char* text) {
    out << "error\n" << text << "\n.\n";
}

}  // namespace

int runCommandLoop(Session& session) {
    std::ostream& out = session.out;
    out << "ok\n.\n" << std::flush;
    ProtocolLine line;
    while (line.read(session.in, maxCommandLength)) {
        // Skipped before the try, so an empty line gets no answer and no flush.
        if (line.is("")) continue;
        try {
            // Checked before the lookup so the answer names the NUL byte instead of echoing the
            // line in the unknown-command text.
            if (line.holdsNul()) throw ProtocolError("NUL byte in command line");
            const Command* command = findCommand(line.text());
            if (!command) throw ProtocolError(std::string(line.text()) + ": Unknown command");
            // Returns at once: quit gets no answer, and the release of the model checker after the
            // loop is not reached.
            if (!command->handler) return 0;
            command->handler(session);
        } catch (const ClientError& error) {
            answerError(out, error.what());
        } catch (const std::bad_alloc&) {
            out << "error\nOut of memory. See \n"
                << outOfMemoryPage << "\nfor more information.\n.\n";
        } catch (const std::exception& error) {
            answerError(out, error.what());
            // Flushed here because returning skips the flush after the try.
            out.flush();
            return 1;
        }
        out.flush();
    }
    session.releaseModelChecker();
    return 0;
}
