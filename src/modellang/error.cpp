#include "modellang/error.h"

#include <ostream>

namespace KESTO {

namespace {

// Offsets before the line's start (an error before the first entry) give
// negative columns, in 32-bit two's complement.
int32_t column(uint32_t offset, const Positions::line_t& line) {
    return static_cast<int32_t>(offset - line.position);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const error_t& error) {
    out << error.message;
    if (!error.start.path.empty()) out << " in " << error.start.path;
    return out << " at line " << error.start.line << " column "
               << column(error.position.start, error.start) << " to line " << error.end.line
               << " column " << column(error.position.end, error.end);
}

}  // namespace KESTO
