#include "dbm/matrix_clocks.h"

#include <algorithm>

#include "base/scratch_array.h"
#include "dbm/detail/matrix_rows.h"

namespace dbm::matrix {

uint32_t mapClocks(const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                   uint32_t* clockTable, int32_t* newToOld) {
    uint32_t oldRank = 0;
    uint32_t newRank = 0;
    uint32_t w = 0;
    do {
        const uint32_t oldWord = oldClocks[w];
        const uint32_t newWord = newClocks[w];
        for (uint32_t bit = 0; bit < 32 && ((oldWord | newWord) >> bit) != 0; ++bit) {
            const bool inOld = (oldWord >> bit) & 1;
            if ((newWord >> bit) & 1) {
                clockTable[w * 32 + bit] = newRank;
                newToOld[newRank] = inOld ? static_cast<int32_t>(oldRank) : -1;
                ++newRank;
            }
            if (inOld) ++oldRank;
        }
    } while (++w < words);
    return newRank;
}

void copyMapped(raw_bound_t* destination, const raw_bound_t* source, uint32_t newN, uint32_t oldN,
                const int32_t* newToOld) {
    destination[0] = rawLeZero;
    for (uint32_t i = 1; i < newN; ++i) {
        destination[i] = newToOld[i] < 0 ? rawLeZero : source[newToOld[i]];
    }
    for (uint32_t i = 1; i < newN; ++i) {
        raw_bound_t* rowI = row(destination, newN, i);
        if (newToOld[i] < 0) {
            std::fill(rowI, rowI + newN, rawInfinity);
        } else {
            // A new clock k is only bounded by k >= 0, so x_i - x_k is bounded
            // by the upper bound of x_i.
            const raw_bound_t* oldRow = row(source, oldN, static_cast<uint32_t>(newToOld[i]));
            rowI[0] = oldRow[0];
            for (uint32_t k = 1; k < newN; ++k) {
                rowI[k] = newToOld[k] < 0 ? oldRow[0] : oldRow[newToOld[k]];
            }
        }
        rowI[i] = rawLeZero;
    }
}

uint32_t resizeClocks(const raw_bound_t* source, raw_bound_t* destination, uint32_t oldN,
                      const uint32_t* oldClocks, const uint32_t* newClocks, uint32_t words,
                      uint32_t* clockTable) {
    // Room for every clock the words can hold: no fixed limit on the sets, and
    // sets of up to two words stay on the stack.
    base::ScratchArray<int32_t, 64> newToOld(32 * size_t{words});
    const uint32_t newN = mapClocks(oldClocks, newClocks, words, clockTable, newToOld.data());
    copyMapped(destination, source, newN, oldN, newToOld.data());
    return newN;
}

}  // namespace dbm::matrix
