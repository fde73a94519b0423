// An error or warning of the system document, with copies of the position
// table's entries for its start and end offsets.
//
// The printed form (for diagnostics) is the message, " in " and the start
// path when it is not empty, then " at line L column C to line L column C"
// with 0-based columns (offset minus line start, signed). The server writes
// its own 1-based columns from the fields.
#pragma once

#include <iosfwd>
#include <string>

#include "modellang/position.h"

namespace KESTO {

struct error_t {
    Positions::line_t start;
    Positions::line_t end;
    position_t position;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const error_t& error);

}  // namespace KESTO
