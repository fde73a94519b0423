// The symbolic-state wire format: the text form in which states travel
// between the server and its client, in both directions. The writer is
// SymbolicState::writeTo; readSymbolicState reads exactly what it writes.
//
// A state is three parts, each ended by a line ".", one number per line,
// every line ended by "\n":
//   control    per process, in index order, the local index of its location
//   zone       groups of four lines i, j, e, "." for x_i - x_j bounded by the
//              raw bound e XOR 1 (so e = 2c is "<= c" and e = 2c + 1 "< c")
//   variables  every integer, then every meta variable whose name does not
//              begin with "#", in table order
// Both take the variables and the hidden clock from the System's state
// layout (System::getStateLayout), as its analysis found them, whatever
// configured the process-wide tables since.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

class SymbolicState;
class System;

// Takes a state from the system's pool and fills it from the stream; the
// caller releases it. On malformed input it throws ProtocolError with the text
// of the place, after giving the state back to the pool; the lines read stay
// consumed. A line has at most 98 characters: a longer one is read to its end
// and rejected as a number or as an end line. A line holding a NUL byte is
// refused with "NUL byte in state". A group's raw bound must lie in the range
// of the zone library (dbm/bound.h), which holds every bound the writer
// writes, else "Bad constraint"; the raw bound of infinity (and the word
// above it) is accepted and constrains nothing. Groups whose closure
// needs a bound out of that range are refused with "Bad constraint" too.
// Groups that contradict each other are no error: the zone becomes empty, and
// later groups are still read and checked. Every number is an optional minus
// sign and decimal digits filling its line, within 32 bits, else "Bad integer
// value". A variable's value outside the variable's range is refused with
// "Value of <name> is out of range", as the model's own assignments refuse it;
// the hidden "#" meta variables get their initial values.
SymbolicState* readSymbolicState(std::istream& in, System& system);

// The conversion of an option value, more lenient than a state's numbers:
// leading white space, an optional sign and decimal digits, the rest ignored
// ("12abc" is 12). Text without digits there, or a number outside 32 bits,
// throws ProtocolError "Bad integer value".
int32_t readInteger(std::string_view text);
