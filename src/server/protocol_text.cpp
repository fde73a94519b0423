/*
 * Reads client blocks straight from the stream's buffer and writes the escaped texts, error items,
 * name lists and transitions the command handlers answer with.
 */
#include "server/protocol_text.h"

#include <istream>
#include <ostream>

#include "verifier/model/edge.h"
#include "verifier/model/protocol_error.h"

namespace {

// The 1-based column of an offset in its line; offsets before the line's
// start (an error before the first position entry) wrap as unsigned.
uint32_t column(uint32_t offset, const KESTO::Positions::line_t& line) {
    return offset - line.position + 1;
}

}  // namespace

bool readBlock(std::istream& in, std::string& text) {
    using traits = std::istream::traits_type;
    std::streambuf* source = in.rdbuf();
    auto next = [source] {
        auto c = source->sbumpc();
        while (c == '\r') c = source->sbumpc();
        return c;
    };
    const auto end = traits::eof();
    // For the input A, line end, ".", line end, the window pushes A, then holds the marker and
    // stops; the line end the marker took is put back below, so text gets "A" and a line end.
    traits::int_type window[3] = {next(), next(), next()};
    for (;;) {
        if (traits::eq_int_type(window[2], end)) {
            // sbumpc sets no stream flags, so eofbit is set here for later reads to see the end of
            // input; the text read so far stays appended.
            in.setstate(std::ios::eofbit);
            return false;
        }
        if (window[0] == '\n' && window[1] == '.' && window[2] == '\n') break;
        text.push_back(traits::to_char_type(window[0]));
        window[0] = window[1];
        window[1] = window[2];
        window[2] = next();
    }
    text.push_back('\n');
    return true;
}

bool readBoolean(char c) {
    switch (c) {
        case 'T':
        case '1':
            return true;
        case 'F':
        case '0':
            return false;
        default:
            throw ProtocolError("Protocol violation: T, F, 0 or 1 expected");
    }
}

void writeEscaped(std::ostream& out, std::string_view text) {
    // For "a.b" it writes "a.", a second ".", then "b" and the closing "." and line end, giving
    // "a..b.".
    for (std::string_view::size_type dot; (dot = text.find('.')) != std::string_view::npos;) {
        out.write(text.data(), static_cast<std::streamsize>(dot + 1));
        out.put('.');
        text.remove_prefix(dot + 1);
    }
    out << text << ".\n";
}

void writeItems(std::ostream& out, std::string_view kind, const std::vector<KESTO::error_t>& list) {
    for (const KESTO::error_t& item : list) {
        out << kind << "\n";
        // A default-constructed position's end marks an item with no place in the text.
        if (item.position.end == KESTO::position_t().end) {
            // No place in the model's text: the whole document.
            writeEscaped(out, "/nta");
            out << "0 0 0 0\n";
        } else {
            writeEscaped(out, item.start.path);
            out << item.start.line << " " << column(item.position.start, item.start) << " "
                << item.end.line << " " << column(item.position.end, item.end) << "\n";
        }
        writeEscaped(out, item.message);
    }
}

void writeNames(std::ostream& out, const std::vector<std::string>& names) {
    for (const std::string& name : names) out << name << " ";
    out << ".\n";
}

void writeTransition(std::ostream& out, ConstEdgeArray edges) {
    // The loop stops at the first null entry; the count written is the array's size minus one.
    out << edges.size() - 1 << "\n";
    for (Edge* const* edge = edges.get(); *edge != nullptr; ++edge) (*edge)->write(out);
    out << ".\n";
}
