#pragma once
// Row access and the step every closing operation is made of: lowering the
// entries of one row along paths through one middle clock. Shared by the
// matrix algorithms; matrices are laid out as dbm/matrix_closure.h says.

#include <cstddef>

#include "dbm/bound.h"

namespace dbm::matrix {

inline raw_bound_t* row(raw_bound_t* d, uint32_t n, uint32_t i) {
    return d + static_cast<size_t>(i) * n;
}

inline const raw_bound_t* row(const raw_bound_t* d, uint32_t n, uint32_t i) {
    return d + static_cast<size_t>(i) * n;
}

// row[j] = min(row[j], toMiddle + fromMiddle[j]) for every j with fromMiddle[j]
// finite; toMiddle (the row's bound to the middle clock) must be finite.
inline void relaxRow(raw_bound_t* row, raw_bound_t toMiddle, const raw_bound_t* fromMiddle,
                     uint32_t n) {
    for (uint32_t j = 0; j < n; ++j) {
        if (fromMiddle[j] != rawInfinity) {
            raw_bound_t s = addFinite(toMiddle, fromMiddle[j]);
            if (s < row[j]) row[j] = s;
        }
    }
}

}  // namespace dbm::matrix
