// The text form of a zone: the constraints of its minimal graph.

#include <string>

#include "base/bit_table.h"
#include "dbm/clock_names.h"
#include "dbm/dbm.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/minimal_graph.h"

namespace dbm {

namespace {

using matrix::row;

const char* comparison(raw_bound_t b) {
    return isStrict(b) ? "<" : "<=";
}

// Clears a mark only when set, so count stays the number of marks left to print.
void unmark(uint32_t* bits, uint32_t n, uint32_t i, uint32_t j, uint32_t& count) {
    if (!matrix::isMarked(bits, n, i, j)) return;
    base::clearBit(bits, i * n + j);
    --count;
}

}  // namespace

std::string dbm_t::toString(const ClockNames& names) const {
    if (isEmpty()) return "false";
    const uint32_t n = getDimension();
    const raw_bound_t* d = matrix();
    matrix::GraphBits graph(n);
    uint32_t* bits = graph.data();
    // count is the number of entries still marked; the loops below stop as soon as it reaches
    // zero.
    uint32_t count =
        matrix::unmarkImpliedLowerBounds(d, n, bits, matrix::markMinimalGraph(d, n, bits));
    if (count == 0) return "true";

    std::string text = "(";
    bool first = true;
    for (uint32_t i = 0; i < n && count > 0; ++i) {
        for (uint32_t j = 0; j < n && count > 0; ++j) {
            if (!matrix::isMarked(bits, n, i, j)) continue;
            if (!first) text += " && ";
            first = false;
            const raw_bound_t b = row(d, n, i)[j];
            // An entry and its opposite that add up to <=0 are one equality
            // (always non-strict); the opposite entry is not printed again.
            const bool equality = addBounds(b, row(d, n, j)[i]) == rawLeZero;
            if (equality) unmark(bits, n, j, i, count);
            // Row 0 bounds 0 - x_j, so the negated value is a lower bound: <=-2 prints as "2<=x".
            if (i == 0) {
                const std::string value = std::to_string(-boundValue(b));
                text +=
                    equality ? names.name(j) + "==" + value : value + comparison(b) + names.name(j);
            } else if (j != 0 && boundValue(b) == 0) {
                text += names.name(i) + (equality ? "==" : comparison(b)) + names.name(j);
            } else {
                text += names.name(i);
                if (j != 0) text += "-" + names.name(j);
                text += (equality ? "==" : comparison(b)) + std::to_string(boundValue(b));
            }
            --count;
        }
    }
    return text + ")";
}

}  // namespace dbm
