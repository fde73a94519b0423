#pragma once
// The relation between two zones (or federations) as two bits: Superset (the
// first contains the second) and Subset (the first is contained in the
// second); Equal has both, Different neither. Callers combine the bits.

#include <cstdint>

namespace dbm {

enum relation_t : uint32_t {
    Different = 0,
    Superset = 1,
    Subset = 2,
    Equal = 3,
};

namespace matrix {

// "Different", "Superset", "Subset", "Equal"; "Error" for any other code.
constexpr const char* comparisonName(uint32_t relation) {
    switch (relation) {
        case Different:
            return "Different";
        case Superset:
            return "Superset";
        case Subset:
            return "Subset";
        case Equal:
            return "Equal";
        default:
            return "Error";
    }
}

}  // namespace matrix
}  // namespace dbm
