#include "dbm/minimal_graph.h"

#include <algorithm>
#include <cstddef>

#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/detail/bound_blocks.h"
#include "dbm/detail/matrix_rows.h"

namespace dbm::matrix {

namespace {

constexpr uint32_t inlineClocks = 256;

void mark(uint32_t* bits, uint32_t n, uint32_t i, uint32_t j) {
    base::setBit(bits, i * n + j);
}

bool atFixedDistance(const raw_bound_t* d, uint32_t n, uint32_t i, uint32_t j) {
    const raw_bound_t there = row(d, n, i)[j], back = row(d, n, j)[i];
    // Without short cuts: whether a pair is bounded both ways is hard to guess.
    return (there != rawInfinity) & (back != rawInfinity) &
           (boundValue(there) + boundValue(back) == 0);
}

// Some third leader r has [m][r] + [r][j] at most [m][j].
bool impliedThroughLeader(const raw_bound_t* d, uint32_t n, const uint32_t* leaders,
                          uint32_t leaderCount, uint32_t m, uint32_t j) {
    const raw_bound_t* rowM = row(d, n, m);
    for (uint32_t c = 0; c < leaderCount; ++c) {
        const uint32_t r = leaders[c];
        if (r == m || r == j) continue;
        const raw_bound_t toR = rowM[r], fromR = row(d, n, r)[j];
        if (toR != rawInfinity && fromR != rawInfinity && addFinite(toR, fromR) <= rowM[j]) {
            return true;
        }
    }
    return false;
}

// Marks the finite entries [m][j] between leaders that no third leader
// implies, exactly in 64 bits; returns their number.
uint32_t markLeaderEntries(const raw_bound_t* d, uint32_t n, const uint32_t* leaders,
                           uint32_t leaderCount, uint32_t* bits) {
    uint32_t count = 0;
    for (uint32_t a = 0; a < leaderCount; ++a) {
        const uint32_t m = leaders[a];
        for (uint32_t b = 0; b < leaderCount; ++b) {
            const uint32_t j = leaders[b];
            if (j == m || row(d, n, m)[j] == rawInfinity) continue;
            if (!impliedThroughLeader(d, n, leaders, leaderCount, m, j)) {
                mark(bits, n, m, j);
                ++count;
            }
        }
    }
    return count;
}

// Whether every sum of two finite entries fits in 32 bits.
bool sumsFitInWords(const raw_bound_t* d, uint32_t n) {
    constexpr raw_bound_t limit = 1 << 29;
    raw_bound_t least = 0, largest = 0;
    for (size_t k = 0, size = size_t{n} * n; k < size; ++k) {
        least = std::min(least, d[k]);
        largest = std::max(largest, d[k] == rawInfinity ? 0 : d[k]);
    }
    return least > -limit && largest < limit;
}

// As markLeaderEntries, for n >= 4 and sums that fit in 32 bits: for each
// leader m one pass over row m in blocks of four entries j, each block
// counting the leaders r other than m with [m][r] finite that imply [m][j].
// The count includes r = j itself through [j][j] (j is such an r exactly when
// [m][j] is a candidate): an entry is kept when no other r adds to that.
uint32_t markLeaderEntriesInBlocks(const raw_bound_t* d, uint32_t n, const uint32_t* leaders,
                                   uint32_t leaderCount, uint32_t* bits) {
    base::ScratchArray<raw_bound_t, inlineClocks> missWords(n);
    base::ScratchWords<inlineClocks> thirdWords(leaderCount), selfWords(n);
    raw_bound_t* misses = missWords.data();
    uint32_t* thirds = thirdWords.data();
    // [m][j] + [j][j] <= [m][j] exactly when [j][j] is at most <=0.
    uint32_t* selfImplies = selfWords.data();
    for (uint32_t j = 0; j < n; ++j) selfImplies[j] = row(d, n, j)[j] <= rawLeZero;
    const BoundBlock infinite = splatBlock(rawInfinity);
    uint32_t count = 0;
    for (uint32_t a = 0; a < leaderCount; ++a) {
        const uint32_t m = leaders[a];
        const raw_bound_t* rowM = row(d, n, m);
        uint32_t thirdCount = 0;
        // Branch-free, as the marking below: which entries are finite follows
        // no pattern a predictor learns.
        for (uint32_t c = 0; c < leaderCount; ++c) {
            const uint32_t r = leaders[c];
            thirds[thirdCount] = r;
            thirdCount += (r != m) & (rowM[r] != rawInfinity);
        }
        // misses[j]: minus the number of third leaders that do not imply [m][j].
        writeBlocks(misses, n, [&](uint32_t j) {
            const BoundBlock direct = loadBlock(rowM + j);
            BoundBlock missed = {0, 0, 0, 0};
            for (uint32_t c = 0; c < thirdCount; ++c) {
                const uint32_t r = thirds[c];
                const BoundBlock from = loadBlock(row(d, n, r) + j);
                const BoundBlock sum = wrappedSumBlock(splatBlock(rowM[r]), from);
                missed += (sum > direct) | (from == infinite);
            }
            return missed;
        });
        for (uint32_t c = 0; c < leaderCount; ++c) {
            const uint32_t j = leaders[c], k = m * n + j;
            const uint32_t impliers = thirdCount + static_cast<uint32_t>(misses[j]);
            const uint32_t kept =
                (j != m) & (rowM[j] != rawInfinity) & (impliers == selfImplies[j]);
            bits[k / 32] |= kept << (k % 32);
            count += kept;
        }
    }
    return count;
}

}  // namespace

uint32_t markMinimalGraph(const raw_bound_t* d, uint32_t n, uint32_t* bits) {
    if (n < 2) {
        if (n == 1) bits[0] = 0;
        return 0;
    }
    if (n == 2) {
        // Bit 1 is [0][1], bit 2 is [1][0].
        const bool boundedAbove = d[2] != rawInfinity;
        bits[0] = boundedAbove ? 0x6u : 0x2u;
        return boundedAbove ? 2 : 1;
    }
    base::fillWords(bits, minimalGraphWords(n), 0u);

    // next[c] chains the members of a class in ascending order (n ends a
    // chain); unassigned marks clocks not yet in a class.
    constexpr uint32_t unassigned = UINT32_MAX;
    base::ScratchWords<inlineClocks> nextWords(n), leaderWords(n);
    uint32_t* next = nextWords.data();
    uint32_t* leaders = leaderWords.data();
    uint32_t leaderCount = 0;
    base::fillWords(next, n, unassigned);
    for (uint32_t i = 0; i < n; ++i) {
        if (next[i] != unassigned) continue;
        leaders[leaderCount++] = i;
        next[i] = n;
        for (uint32_t j = i + 1, last = i; j < n; ++j) {
            if (next[j] == unassigned && atFixedDistance(d, n, i, j)) {
                next[last] = j;
                next[j] = n;
                last = j;
            }
        }
    }

    uint32_t count = n >= blockSize && sumsFitInWords(d, n)
                         ? markLeaderEntriesInBlocks(d, n, leaders, leaderCount, bits)
                         : markLeaderEntries(d, n, leaders, leaderCount, bits);
    for (uint32_t a = 0; a < leaderCount; ++a) {
        const uint32_t leader = leaders[a];
        if (next[leader] == n) continue;
        uint32_t previous = leader;
        for (uint32_t member = next[leader]; member != n; member = next[member]) {
            mark(bits, n, previous, member);
            previous = member;
            ++count;
        }
        mark(bits, n, previous, leader);
        ++count;
    }
    return count;
}

uint32_t unmarkImpliedLowerBounds(const raw_bound_t* d, uint32_t n, uint32_t* bits,
                                  uint32_t count) {
    for (uint32_t j = 1; j < n; ++j) {
        if (d[j] > 0 && base::testBit(bits, j)) {
            base::clearBit(bits, j);
            --count;
        }
    }
    return count;
}

void listMarkedConstraints(const uint32_t* bits, uint32_t count, uint32_t* out, uint32_t n) {
    forEachMarked(bits, n, count, [&out](uint32_t i, uint32_t j) {
        *out++ = i + (j << 16);
        return true;
    });
}

}  // namespace dbm::matrix
