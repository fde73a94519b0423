// ProtocolLine: one line of the client's input, as the line protocol reads
// it: the characters up to a "\n" (which is consumed and not kept) or to the
// end of input, carriage returns and blanks included. A line keeps at most a
// given number of characters; the rest of a longer one is read and dropped,
// so the next read starts at the next line whatever the line's length.
//
// A NUL byte is kept like any other, but no reader may take such a line:
// wherever client text becomes a C string it would end there, and the line
// would be read as a shorter one. Readers refuse it (holdsNul).
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

class ProtocolLine {
public:
    // Reads the next line. Answers false when the input had ended before it
    // (nothing was read); a last line without "\n" is still a line.
    bool read(std::istream& in, std::size_t maxLength);

    std::string_view text() const { return line; }
    // The line had more characters than it kept.
    bool truncated() const { return cut; }
    // The whole line is exactly this text.
    bool is(std::string_view whole) const { return !cut && line == whole; }
    // Some byte of the line, kept or dropped, is NUL.
    bool holdsNul() const { return nul; }

private:
    std::string line;
    bool cut = false;
    bool nul = false;
};
