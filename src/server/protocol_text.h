// The small readers and writers the command handlers build their input and
// answers from. Numbers are read with readInteger (verifier/model/
// wire_format.h), lines with ProtocolLine (verifier/model/protocol_line.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "modellang/error.h"
#include "verifier/model/edge_array.h"

// A client block: everything after the command line up to, not including, a
// line that is exactly "." (the line end before it belongs to the marker),
// with every carriage return dropped, and then one "\n". The marker is only
// seen after a line end of the block, so a "." line right after the command
// line is content. Appends the block to text; false when the input ends
// before the marker.
bool readBlock(std::istream& in, std::string& text);

// 'T' and '1' are true, 'F' and '0' false; any other character throws
// ProtocolError "Protocol violation: T, F, 0 or 1 expected".
bool readBoolean(char c);

// Escaped text: every "." doubled, then ".\n". A reader takes the text up to
// the first single "."; the line end after it ends the text.
void writeEscaped(std::ostream& out, std::string_view text);

// One item per error or warning: the kind word, the escaped element path of
// its start, the line "startLine startColumn endLine endColumn" (columns
// 1-based within their lines) and the escaped message. An error without a
// place in the text (a position without end) is placed at "/nta", line and
// column 0, as the whole document.
void writeItems(std::ostream& out, std::string_view kind, const std::vector<KESTO::error_t>& list);

// Each name and a blank, then ".\n": names are not escaped.
void writeNames(std::ostream& out, const std::vector<std::string>& names);

// A transition: its edge count, a line "process edge-number+1" per edge,
// and ".".
void writeTransition(std::ostream& out, ConstEdgeArray edges);
