#include "verifier/model/wire_format.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "dbm/bound_out_of_range.h"
#include "dbm/dbm.h"
#include "dbm/fed.h"
#include "dbm/minimal_graph.h"
#include "verifier/model/location.h"
#include "verifier/model/pooled_state_guard.h"
#include "verifier/model/process.h"
#include "verifier/model/protocol_error.h"
#include "verifier/model/protocol_line.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/model/system.h"
#include "verifier/model/variable_info.h"

namespace {

constexpr std::size_t maxLineLength = 98;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of an optional sign ("+" only where plus is allowed) and decimal
// digits at text[k], k moved past them; none where no digit is there or the
// number is outside 32 bits.
std::optional<int32_t> signedDecimal(std::string_view text, std::size_t& k, bool plus) {
    const bool negative = k < text.size() && text[k] == '-';
    if (negative || (plus && k < text.size() && text[k] == '+')) ++k;
    const std::size_t firstDigit = k;
    // Past 2^32 the magnitude stops growing: it is out of range already.
    int64_t magnitude = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        magnitude = std::min<int64_t>(magnitude * 10 + (text[k] - '0'), int64_t{1} << 32);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (k == firstDigit || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

void writeGroup(std::ostream& out, uint32_t i, uint32_t j, dbm::raw_bound_t raw) {
    out << i << "\n" << j << "\n" << (raw ^ 1) << "\n.\n";
}

// The groups of a non-empty zone, leaving out the hidden clock tau (none
// when -1).
void writeZone(std::ostream& out, const dbm::dbm_t& zone, bool minimal, int32_t tau) {
    const uint32_t n = zone.getDimension();
    auto shown = [tau](uint32_t clock) { return static_cast<int32_t>(clock) != tau; };
    if (!minimal) {
        for (uint32_t i = 0; i < n; ++i) {
            for (uint32_t j = 0; j < n; ++j) {
                if (shown(i) && shown(j) && zone(i, j) != dbm::rawInfinity)
                    writeGroup(out, i, j, zone(i, j));
            }
        }
        return;
    }
    // The hidden clock's bounds must not shape the graph of the others.
    dbm::dbm_t copy = zone;
    if (tau >= 0) copy.freeClock(static_cast<uint32_t>(tau));
    dbm::matrix::GraphBits bits(n);
    const uint32_t count = dbm::matrix::markMinimalGraph(copy.matrix(), n, bits.data());
    dbm::matrix::forEachMarked(bits.data(), n, count, [&](uint32_t i, uint32_t j) {
        if (shown(i) && shown(j)) writeGroup(out, i, j, copy(i, j));
        return true;
    });
}

// The lines of one state. A line longer than the limit is never taken.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in(in) {}

    // Reads the next line; true when it is exactly ".".
    bool readEnd() {
        next();
        return line.is(".");
    }
    void expectEnd(const char* message) {
        if (!readEnd()) throw ProtocolError(message);
    }
    // The number on the line read last, or on the next line: an optional
    // minus sign and decimal digits, the whole line.
    int32_t number() const {
        const std::string_view text = line.text();
        std::size_t end = 0;
        const std::optional<int32_t> value = signedDecimal(text, end, false);
        if (!value || end != text.size() || line.truncated())
            throw ProtocolError("Bad integer value");
        return *value;
    }
    int32_t readNumber() {
        next();
        return number();
    }

private:
    void next() {
        line.read(in, maxLineLength);
        if (line.holdsNul()) throw ProtocolError("NUL byte in state");
    }

    std::istream& in;
    ProtocolLine line;
};

uint32_t clockIndex(int32_t index, uint32_t clocks) {
    if (index < 0) throw ProtocolError("Bad constraint");
    if (static_cast<uint32_t>(index) >= clocks)
        throw ProtocolError("State inconsistent with current system");
    return static_cast<uint32_t>(index);
}

// The raw bound of a wire bound, which must lie in the range of the zone
// library. Infinity (and the word above it) is no bound at all.
dbm::raw_bound_t clientBound(int32_t wire) {
    const dbm::raw_bound_t raw = wire ^ 1;
    if (raw >= dbm::rawInfinity) return dbm::rawInfinity;
    if (!dbm::isRawBoundInRange(raw)) throw ProtocolError("Bad constraint");
    return raw;
}

void readControl(LineReader& lines, System& system, SymbolicState& state) {
    for (const base::Ref<Process>& process : system.getProcesses()) {
        const int32_t local = lines.readNumber();
        if (local < 0) throw ProtocolError("Bad control state");
        if (local >= process->getLocationCount())
            throw ProtocolError("State inconsistent with current system");
        state.setLocation(process->index, process->getLocation(local));
    }
    lines.expectEnd("No terminating . after control state");
}

void readZone(LineReader& lines, dbm::fed_t& federation) {
    const uint32_t dimension = federation.getDimension();
    dbm::dbm_t zone(dimension);
    zone.setInit();
    while (!lines.readEnd()) {
        const uint32_t i = clockIndex(lines.number(), dimension);
        const uint32_t j = clockIndex(lines.readNumber(), dimension);
        const dbm::raw_bound_t bound = clientBound(lines.readNumber());
        try {
            zone.constrain(i, j, bound);
        } catch (const dbm::BoundOutOfRange&) {
            // Each bound in range, but not their closure.
            throw ProtocolError("Bad constraint");
        }
        lines.expectEnd("No terminating . after constraint");
    }
    federation.assignZone(zone);
}

// A variable's value, in its range as every value of the model's own is.
int32_t readValue(LineReader& lines, const VariableInfo& variable) {
    const int32_t value = lines.readNumber();
    if (!variable.holds(value))
        throw ProtocolError("Value of " + variable.name + " is out of range");
    return value;
}

void readVariables(LineReader& lines, const System::StateLayout& layout, SymbolicState& state) {
    for (const VariableInfo& integer : layout.integers.entries())
        state.integers[static_cast<uint32_t>(integer.index)] = readValue(lines, integer);
    state.metas.initialiseHidden(layout.metas);
    for (const VariableInfo& meta : layout.metas.entries()) {
        if (!meta.isHidden())
            state.metas[static_cast<uint32_t>(meta.index)] = readValue(lines, meta);
    }
    lines.expectEnd("No terminating . after integer assignment");
}

}  // namespace

void SymbolicState::writeTo(std::ostream& out, bool minimal) const {
    // The tables may belong to a later configuration by now; the state's
    // System kept what they were for it.
    const System::StateLayout& layout = owner->getStateLayout();
    for (uint32_t process = 0; process < processCount; ++process) {
        out << location(static_cast<int32_t>(process))->localIndex << "\n";
    }
    out << ".\n";
    if (zone.isEmpty()) {
        writeGroup(out, 0, 0, dbm::lessThan(0));
    } else {
        writeZone(out, zone.firstZone(), minimal, layout.hiddenClock);
    }
    out << ".\n";
    for (uint32_t k = 0; k < integers.size(); ++k) out << integers[k] << "\n";
    for (const VariableInfo& meta : layout.metas.entries()) {
        if (!meta.isHidden()) out << metas[static_cast<uint32_t>(meta.index)] << "\n";
    }
    out << ".\n";
}

SymbolicState* readSymbolicState(std::istream& in, System& system) {
    PooledStateGuard state(SymbolicState::create(&system));
    LineReader lines(in);
    readControl(lines, system, *state.get());
    readZone(lines, state.get()->zone);
    readVariables(lines, system.getStateLayout(), *state.get());
    return state.keep();
}

int32_t readInteger(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size() && isBlank(text[k])) ++k;
    const std::optional<int32_t> value = signedDecimal(text, k, true);
    if (!value) throw ProtocolError("Bad integer value");
    return *value;
}
