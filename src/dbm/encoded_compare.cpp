#include "dbm/encoded_compare.h"

#include <algorithm>
#include <optional>

#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/detail/encoded_body.h"
#include "dbm/encoding.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "dbm/minimal_graph.h"

namespace dbm::matrix {

namespace {

using namespace encoded;

constexpr const char* relatePurpose = "compute relation with";
constexpr const char* comparePurpose = "compare with";

// The relation of d's off-diagonal entries to those of a full copy, a row
// at a time, each row's entries compared without branching. A bound of a
// clock in e that d's opposite bound contradicts shows the zones disjoint,
// which ends the scan as Different. Else the scan stops after a row once the
// relation has lost a bit of `needed` or become Different.
uint32_t relateToCopy(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, uint32_t needed) {
    uint32_t relation = Equal;
    base::ScratchArray<raw_bound_t, 64> scratchRow(n);
    raw_bound_t* row = scratchRow.data();
    for (uint32_t i = 0; i < n; ++i) {
        unpackCopiedRow(e, n, i, row);
        const raw_bound_t* mine = d + size_t{i} * n;
        bool disjoint = false;
        if (i == 0) {
            for (uint32_t j = 1; j < n; ++j) disjoint |= contradicts(row[j], d[size_t{j} * n]);
        } else {
            disjoint = contradicts(row[0], d[i]);
        }
        if (disjoint) return Different;
        // The diagonals are <=0 on both sides and change nothing.
        uint32_t looser = 0, tighter = 0;
        for (uint32_t j = 0; j < n; ++j) {
            looser |= mine[j] > row[j];
            tighter |= mine[j] < row[j];
        }
        if (looser != 0) relation &= ~uint32_t{Subset};
        if (tighter != 0) relation &= ~uint32_t{Superset};
        if (relation == Different || (relation & needed) != needed) break;
    }
    return relation;
}

// The answer where the header, a full copy or the stored constraints of a
// graph decide it; none where e must be decoded. Without exact only
// inclusion, which never needs decoding.
std::optional<relation_t> relateStored(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                                       bool exact, bool loose) {
    const uint32_t header = e[0];
    if (isDimensionOneZone(header)) {
        if (n != 1 || d[0] != rawLeZero) return Different;
        return exact ? Equal : Subset;
    }
    if (dimension(header) != n) return Different;
    requireValidFormat(header, relatePurpose);
    if (!isMinimalGraph(header)) {
        if (exact) return static_cast<relation_t>(relateToCopy(d, n, e, Different));
        return (relateToCopy(d, n, e, Subset) & Subset) != 0 ? Subset : Different;
    }
    // d within e needs every stored bound; once d is tighter than one of
    // them, e cannot lie within d. Both known, the first pass decides, so it
    // goes on past the first bound d exceeds. A stored bound is the closed
    // value of e, so one that d's opposite entry contradicts shows the zones
    // disjoint: neither lies within the other, with no decoding. Only a bound
    // d exceeds can do so, d being non-empty.
    bool within = true, tighter = false, disjoint = false;
    forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, size_t k, raw_bound_t b) {
        const raw_bound_t mine = d[k];
        if (b < mine) {
            within = false;
            disjoint = contradicts(b, d[size_t{j} * n + i]);
        } else if (mine < b) {
            tighter = true;
        }
        return !disjoint && (within || !tighter);
    });
    if (disjoint) return Different;
    if (!exact || tighter || (within && loose)) return within ? Subset : Different;
    return std::nullopt;
}

relation_t relate(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, raw_bound_t* scratch,
                  bool loose) {
    if (std::optional<relation_t> answer = relateStored(d, n, e, scratch != nullptr, loose)) {
        return *answer;
    }
    decode(scratch, e);
    return compare(d, scratch, n);
}

// The answer where the header or a full copy decides it; none for graphs.
std::optional<bool> equalsWithoutGraph(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e) {
    const uint32_t header = e[0];
    if (isDimensionOneZone(header)) return n == 1 && d[0] == rawLeZero;
    if (dimension(header) != n) return false;
    requireValidFormat(header, comparePurpose);
    if (!isMinimalGraph(header)) return relateToCopy(d, n, e, Equal) == Equal;
    return std::nullopt;
}

// d's graph without its implied lower bounds against the stored graph.
bool equalsGraph(const raw_bound_t* d, uint32_t n, const uint32_t* bits, uint32_t count,
                 const encoded_dbm_t* e) {
    if (constraintCount(e) != count) return false;
    if (!hasCouples(e[0])) {
        return base::equalWords(bits, storedIndices(e), minimalGraphWords(n)) &&
               forEachStoredConstraint(e, [&](uint32_t, uint32_t, size_t k, raw_bound_t b) {
                   return d[k] == b;
               });
    }
    if (count == 0) return isUnconstrained(d, n);
    return forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, size_t k, raw_bound_t b) {
        return isMarked(bits, n, i, j) && d[k] == b;
    });
}

}  // namespace

relation_t compareWithEncoded(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                              raw_bound_t* scratch) {
    return relate(d, n, e, scratch, false);
}

relation_t compareWithEncodedLoose(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                                   raw_bound_t* scratch) {
    return relate(d, n, e, scratch, true);
}

std::optional<relation_t> relateWithoutDecoding(const raw_bound_t* d, uint32_t n,
                                                const encoded_dbm_t* e, bool loose) {
    return relateStored(d, n, e, true, loose);
}

bool equalsEncoded(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e) {
    if (std::optional<bool> answer = equalsWithoutGraph(d, n, e)) return *answer;
    GraphBits graph(n);
    uint32_t* bits = graph.data();
    const uint32_t count = unmarkImpliedLowerBounds(d, n, bits, markMinimalGraph(d, n, bits));
    return equalsGraph(d, n, bits, count, e);
}

bool equalsEncodedMarked(const raw_bound_t* d, uint32_t n, uint32_t* bits, uint32_t& count,
                         const encoded_dbm_t* e) {
    if (std::optional<bool> answer = equalsWithoutGraph(d, n, e)) return *answer;
    count = unmarkImpliedLowerBounds(d, n, bits, count);
    return equalsGraph(d, n, bits, count, e);
}

std::optional<bool> equalsWithoutDecoding(const raw_bound_t* d, uint32_t n,
                                          const encoded_dbm_t* e) {
    if (std::optional<bool> answer = equalsWithoutGraph(d, n, e)) return answer;
    // Stored bounds are closed values: one that differs from d's decides.
    if (!forEachStoredConstraint(
            e, [d](uint32_t, uint32_t, size_t k, raw_bound_t b) { return d[k] == b; })) {
        return false;
    }
    return std::nullopt;
}

bool equalsEncodedDecoding(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                           raw_bound_t* scratch) {
    if (std::optional<bool> answer = equalsWithoutDecoding(d, n, e)) return *answer;
    decode(scratch, e);
    return base::equalWords(d, scratch, n * n);
}

void hullWithEncoded(raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, raw_bound_t* scratch) {
    if (n <= 1) return;
    requireValidFormat(e[0], "read");
    if (!isMinimalGraph(e[0])) {
        base::ScratchArray<raw_bound_t, 64> scratchRow(n);
        raw_bound_t* row = scratchRow.data();
        for (uint32_t i = 0; i < n; ++i) {
            unpackCopiedRow(e, n, i, row);
            raw_bound_t* mine = d + size_t{i} * n;
            for (uint32_t j = 0; j < n; ++j) mine[j] = std::max(mine[j], row[j]);
        }
    } else if (constraintCount(e) == 0) {
        setUnconstrained(d, n);
    } else {
        decode(scratch, e);
        hullInto(d, scratch, n);
    }
}

}  // namespace dbm::matrix
