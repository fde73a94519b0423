// ProtocolLine: one line of the client's input, as the line protocol reads
// it: the characters up to a "\n" (which is consumed and not kept) or to the
// end of input, carriage returns and blanks included. A line keeps at most a
// given number of characters; the rest of a longer one is read and dropped,
// so the next read starts at the next line whatever the line's length.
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

private:
    std::string line;
    bool cut = false;
};
