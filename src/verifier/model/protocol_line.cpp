/*
 * Reads straight from the stream buffer, character by character, so nothing is skipped as
 * whitespace.
 */
#include "verifier/model/protocol_line.h"

bool ProtocolLine::read(std::istream& in, std::size_t maxLength) {
    using traits = std::istream::traits_type;
    line.clear();
    cut = false;
    nul = false;
    std::streambuf* source = in.rdbuf();
    auto c = source->sbumpc();
    if (traits::eq_int_type(c, traits::eof())) {
        in.setstate(std::ios::eofbit);
        return false;
    }
    for (; !traits::eq_int_type(c, traits::eof()); c = source->sbumpc()) {
        if (c == '\n') return true;
        if (c == '\0') nul = true;
        if (line.size() < maxLength) {
            line.push_back(traits::to_char_type(c));
        } else {
            cut = true;
        }
    }
    // A last line without a newline answers true now and sets eofbit, so the next read answers
    // false.
    in.setstate(std::ios::eofbit);
    return true;
}
