/*
 * Splits each line of setOptions' block into a name and a value, looks the name up in a hashed
 * table of option names and lets setOption check and store the value in the session. Each real
 * change releases the model checker, while resending an unchanged value keeps it. Depending on the
 * option, an invalid value throws a ProtocolError, is ignored or is mapped to a default.
 * getOptionsInfo and version write fixed texts.
 */
#include "server/option_commands.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/version.h"
#include "server/protocol_text.h"
#include "server/word_table.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/protocol_line.h"
#include "verifier/model/wire_format.h"

namespace {

// A line longer than this is truncated and then refused as a syntax error.
constexpr std::size_t maxOptionLength = 98;

// Each option is known by its slot in the table of option names.
enum Option : int32_t {
    // The values are the option names' slots in findOption's table, and setOption switches on
    // them, so a found slot needs no mapping.
    reuse = 5,
    hashsize = 8,
    reduction = 9,
    zoneFormat = 10,
    extrapolation = 13,
    representation = 14,
    trace = 15,
    order = 20,
};

// Option names are 5 to 14 characters long and hashed on their first; the
// answer is the option, or -1.
int32_t findOption(std::string_view name) {
    static const WordTable names = [] {
        WordTable::Slots slots;
        slots[reuse] = "reuse";
        slots[hashsize] = "hashsize";
        slots[reduction] = "reduction";
        slots[zoneFormat] = "zoneFormat";
        slots[extrapolation] = "extrapolation";
        slots[representation] = "representation";
        slots[trace] = "trace";
        slots[order] = "order";
        return WordTable(5, 14, 0, {{'e', 0}, {'h', 0}, {'o', 15}, {'r', 0}, {'t', 10}, {'z', 0}},
                         slots);
    }();
    return names.find(name);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Stores the value when it differs from the stored one; a change releases
// the model checker built with the old value.
template <typename T>
void change(Session& session, T& stored, T value) {
    // An equal value does nothing, so a client resending unchanged options keeps the built model
    // checker.
    if (value == stored) return;
    session.releaseModelChecker();
    stored = value;
}

// As change, for a value that must lie in 0 to high unless it equals the
// stored one.
void changeWithin(Session& session, int32_t& stored, int32_t value, int32_t high,
                  const char* message) {
    // For example, reduction with stored 1: value 3 throws "Invalid reduction", value 2 releases
    // the checker and stores 2.
    if (value != stored && (value < 0 || value > high)) throw ProtocolError(message);
    change(session, stored, value);
}

void setOption(Session& session, int32_t option, std::string_view value) {
    VerifierOptions& options = session.options;
    switch (option) {
        case order: {
            const int32_t v = readInteger(value);
            // Never an error: any other value, 7 say, stores 0.
            change(session, options.order, v == 1 || v == 2 ? v : 0);
            break;
        }
        case reduction:
            changeWithin(session, options.reduction, readInteger(value), 2, "Invalid reduction");
            break;
        case representation:
            // The model checker serves representations 0 to 3 only.
            changeWithin(session, options.representation, readInteger(value),
                         VerifierOptions::convexHull, "Invalid representation");
            break;
        case reuse:
            // Only the first character is read, so "True" and "10" both mean true; setOptions
            // ensures the value is not empty.
            change(session, options.reuse, readBoolean(value[0]));
            break;
        case trace: {
            // None, some, shortest, fastest.
            static constexpr std::pair<int32_t, int32_t> kindAndCriterion[] = {
                {0, VerifierOptions::noCriterion},
                {1, VerifierOptions::noCriterion},
                {2, VerifierOptions::shortest},
                {2, VerifierOptions::fastest}};
            const int32_t v = readInteger(value);
            if (v < 0 || v > 3) throw ProtocolError("Invalid setting for trace option");
            // For example, value 3 gives kind 2 with the fastest criterion.
            const auto [kind, criterion] = kindAndCriterion[v];
            // One release covers a change to either field.
            if (kind != options.traceKind || criterion != options.criterion) {
                session.releaseModelChecker();
                options.traceKind = kind;
                options.criterion = criterion;
            }
            break;
        }
        case extrapolation: {
            const int32_t v = readInteger(value);
            // A value outside the range is ignored without an error, unlike reduction or
            // representation.
            if (v >= VerifierOptions::automatic && v <= VerifierOptions::lowerUpper)
                change(session, options.extrapolation, v);
            break;
        }
        case zoneFormat:
            // Stored in the session, not in VerifierOptions, yet a change still releases the model
            // checker.
            changeWithin(session, session.zoneFormat, readInteger(value), 1, "Invalid zone format");
            break;
        case hashsize: {
            // Every valid size releases, the stored one too.
            const int32_t v = readInteger(value);
            // Out-of-range sizes are ignored without an error.
            if (v < 5 || v > 32) break;
            session.releaseModelChecker();
            options.hashSize = v;
            break;
        }
    }
}

// The description states the defaults a client should offer; they are not
// the server's own initial values (representation 1, no reuse).
constexpr const char* optionsDescription =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<server>"
    "<option name='order' type='choice' default='0' display='m_option_searchOrder'>"
    "<choice name='0' display='m_option_breadthFirst'/>"
    "<choice name='1' display='m_option_depthFirst'/>"
    "<choice name='2' display='m_option_randomDepthFirst'/>"
    "</option>"
    "<option name='reduction' type='choice' default='1' display='m_option_reduction'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_conservative'/>"
    "<choice name='2' display='m_option_aggressive'/>"
    "</option>"
    "<option name='representation' type='choice' default='0' display='m_option_representation'>"
    "<choice name='0' display='m_option_DBM'/>"
    "<choice name='1' display='m_option_compact'/>"
    "<choice name='2' display='m_option_underApproximation'/>"
    "<choice name='3' display='m_option_overApproximation'/>"
    "</option>"
    "<option name='trace' type='choice' default='0' display='m_option_trace'>"
    "<choice name='0' display='m_option_none'/>"
    "<choice name='1' display='m_option_some'/>"
    "<choice name='2' display='m_option_shortest'/>"
    "<choice name='3' display='m_option_fastest'/>"
    "</option>"
    "<option name='extrapolation' type='choice' default='0' display='m_option_extrapolation'>"
    "<choice name='0' display='m_option_automatic'/>"
    "<choice name='1' display='m_option_none'/>"
    "<choice name='2' display='m_option_difference'/>"
    "<choice name='3' display='m_option_local'/>"
    "<choice name='4' display='m_option_lowerUpper'/>"
    "</option>"
    "<option name='hashsize' type='choice' default='27' display='m_option_hashSize'>"
    "<choice name='25' display='4MB'/>"
    "<choice name='27' display='16MB'/>"
    "<choice name='29' display='64MB'/>"
    "<choice name='31' display='256MB'/>"
    "<choice name='32' display='512MB'/>"
    "</option>"
    "<option name='reuse' type='boolean' default='1' display='m_option_reuse'/>"
    "</server>";

}  // namespace

void setOptions(Session& session) {
    ProtocolLine line;
    for (;;) {
        // The input ended before the "." line.
        if (!line.read(session.in, maxOptionLength))
            throw ProtocolError("Protocol violation when receiving options");
        if (line.holdsNul()) throw ProtocolError("NUL byte in option line");
        if (line.is(".")) break;
        // No option line is that long.
        if (line.truncated()) throw ProtocolError("Syntax error");
        const std::string_view text = line.text();
        // The name runs to the first blank and the value starts after the blanks that follow:
        // "hashsize  27" gives end 8, start 10, value "27".
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end])) ++end;
        std::size_t start = end;
        while (start < text.size() && isBlank(text[start])) ++start;
        // A line with no value, such as "reuse" or "reuse" followed by blanks, is a syntax error.
        if (start == text.size()) throw ProtocolError("Syntax error");
        const int32_t option = findOption(text.substr(0, end));
        // Unknown names are skipped; each known option is applied as its line is read, so a later
        // line that throws leaves the earlier ones in effect.
        if (option >= 0) setOption(session, option, text.substr(start));
    }
    // Written only after the "." line, so a failing line gets the error answer instead.
    session.out << "ok\n.\n";
}

void getOptionsInfo(Session& session) {
    session.out << "ok\n";
    // Escaping doubles the dots in the description, such as the one in its XML version.
    writeEscaped(session.out, optionsDescription);
}

void version(Session& session) {
    session.out << "ok\n";
    writeEscaped(session.out, "(" + std::string(base::edition) + ") " + base::productName +
                                  " version " + base::versionText + ", " + base::releaseDate +
                                  " -- server.");
}
