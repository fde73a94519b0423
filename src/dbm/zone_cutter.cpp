#include "dbm/detail/zone_cutter.h"

#include <limits>

#include "dbm/matrix_closure.h"
#include "dbm/detail/matrix_rows.h"
#include "dbm/minimal_graph.h"

namespace dbm {

namespace {

using matrix::row;

// Scores are 64-bit so that no difference of two bounds wraps. The lower the
// score, the earlier the cut. An infinite entry of Z scores below every finite
// one; a constraint that a cut through a third clock would make redundant
// scores above every real cut.
using score_t = int64_t;
constexpr score_t unscored = std::numeric_limits<int32_t>::max();
constexpr score_t redundantLater = rawInfinity;
constexpr score_t lowest = std::numeric_limits<score_t>::min();

uint32_t rowOf(uint32_t candidate) {
    return candidate & 0xffff;
}
uint32_t columnOf(uint32_t candidate) {
    return candidate >> 16;
}

// Cutting first along x_i - x_k (of B) then x_k - x_j (of Z), or along x_i -
// x_k (of Z) then x_k - x_j (of B), would already give B's bound b on x_i -
// x_j, all bounds taken non-strict.
bool impliedThroughThirdClock(const raw_bound_t* z, const raw_bound_t* b, uint32_t n, uint32_t i,
                              uint32_t j) {
    const score_t bound = b[i * n + j] | 1;
    const raw_bound_t* zi = row(z, n, i);
    const raw_bound_t* bi = row(b, n, i);
    for (uint32_t k = 0; k < n; ++k) {
        if (k == i || k == j) continue;
        const raw_bound_t bkj = row(b, n, k)[j], zkj = row(z, n, k)[j];
        if (bkj != rawInfinity && zi[k] != rawInfinity && bound - (zi[k] | 1) - (bkj | 1) >= 0) {
            return true;
        }
        if (bi[k] != rawInfinity && zkj != rawInfinity && bound - (zkj | 1) - (bi[k] | 1) >= 0) {
            return true;
        }
    }
    return false;
}

score_t scoreOf(const raw_bound_t* z, const raw_bound_t* b, uint32_t n, uint32_t i, uint32_t j) {
    const raw_bound_t zij = row(z, n, i)[j];
    if (zij == rawInfinity) return lowest;
    if (impliedThroughThirdClock(z, b, n, i, j)) return redundantLater;
    return score_t{row(b, n, i)[j] | 1} - zij;
}

}  // namespace

ZoneCutter::ZoneCutter(dbm_t& z, const raw_bound_t* b, const uint32_t* graph, uint32_t count)
    : zone_(z), b_(b), n_(z.getDimension()), candidates_(count) {
    const raw_bound_t* zd = z.matrix();
    matrix::forEachMarked(graph, n_, count, [&](uint32_t i, uint32_t j) {
        if (row(b, n_, i)[j] < row(zd, n_, i)[j]) candidates_[size_++] = i | j << 16;
        return true;
    });
}

ZoneCutter::Step ZoneCutter::next(dbm_t& piece) {
    uint32_t* candidates = candidates_.data();
    const uint32_t n = n_;
    while (size_ > 0) {
        const raw_bound_t* z = zone_.matrix();
        score_t best = unscored;
        uint32_t chosen = 0;
        for (uint32_t k = 0; k < size_;) {
            const uint32_t i = rowOf(candidates[k]), j = columnOf(candidates[k]);
            const raw_bound_t bij = row(b_, n, i)[j];
            if (contradicts(bij, row(z, n, j)[i])) return Last;
            if (bij >= row(z, n, i)[j]) {
                // Earlier cuts already made Z satisfy this constraint.
                candidates[k] = candidates[--size_];
                if (size_ == 0) return Inside;
                continue;
            }
            if (best > lowest) {
                const score_t score = scoreOf(z, b_, n, i, j);
                if (score < best) {
                    best = score;
                    chosen = k;
                }
            }
            ++k;
        }

        const uint32_t i = rowOf(candidates[chosen]), j = columnOf(candidates[chosen]);
        candidates[chosen] = candidates[--size_];
        const raw_bound_t bij = row(b_, n, i)[j];
        if (bij >= row(z, n, i)[j]) continue;
        if (size_ == 0) {
            raw_bound_t* w = zone_.makePrivate();
            row(w, n, j)[i] = complement(bij);
            matrix::tightenAfterBound(w, n, j, i);
            return Last;
        }
        piece = zone_;
        raw_bound_t* p = piece.makePrivate();
        row(p, n, j)[i] = complement(bij);
        matrix::tightenAfterBound(p, n, j, i);
        raw_bound_t* w = zone_.makePrivate();
        row(w, n, i)[j] = bij;
        matrix::tightenAfterBound(w, n, i, j);
        return Piece;
    }
    return Inside;
}

}  // namespace dbm
