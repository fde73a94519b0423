#include "dbm/encoded_compare.h"

#include <optional>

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

// The relation of d's off-diagonal entries to those of a full copy. The scan
// stops once the relation has lost a bit of `needed` or become Different.
uint32_t relateToCopy(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, uint32_t needed) {
    uint32_t relation = Equal;
    forEachCopiedEntry(e, n, [&](size_t k, raw_bound_t b) {
        if (d[k] > b) {
            relation &= ~uint32_t{Subset};
        } else if (d[k] < b) {
            relation &= ~uint32_t{Superset};
        }
        return relation != Different && (relation & needed) == needed;
    });
    return relation;
}

relation_t relate(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, raw_bound_t* scratch,
                  bool loose) {
    const uint32_t header = e[0];
    if (isDimensionOneZone(header)) {
        if (n != 1 || d[0] != rawLeZero) return Different;
        return scratch != nullptr ? Equal : Subset;
    }
    if (dimension(header) != n) return Different;
    requireValidFormat(header, relatePurpose);
    if (!isMinimalGraph(header)) {
        if (scratch != nullptr) return static_cast<relation_t>(relateToCopy(d, n, e, Different));
        return (relateToCopy(d, n, e, Subset) & Subset) != 0 ? Subset : Different;
    }
    // d within e needs every stored bound; once d is tighter than one of
    // them, e cannot lie within d. Both known, the first pass decides, so it
    // goes on past the first bound d exceeds.
    bool within = true, tighter = false;
    forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, raw_bound_t b) {
        const raw_bound_t mine = d[size_t{i} * n + j];
        if (b < mine) {
            within = false;
        } else if (mine < b) {
            tighter = true;
        }
        return within || !tighter;
    });
    if (scratch == nullptr || tighter || (within && loose)) return within ? Subset : Different;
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
               forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, raw_bound_t b) {
                   return d[size_t{i} * n + j] == b;
               });
    }
    if (count == 0) return isUnconstrained(d, n);
    return forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, raw_bound_t b) {
        return isMarked(bits, n, i, j) && d[size_t{i} * n + j] == b;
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

bool equalsEncodedDecoding(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                           raw_bound_t* scratch) {
    if (std::optional<bool> answer = equalsWithoutGraph(d, n, e)) return *answer;
    decode(scratch, e);
    return base::equalWords(d, scratch, n * n);
}

void hullWithEncoded(raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, raw_bound_t* scratch) {
    if (n <= 1) return;
    requireValidFormat(e[0], "read");
    if (!isMinimalGraph(e[0])) {
        forEachCopiedEntry(e, n, [d](size_t k, raw_bound_t b) {
            if (b > d[k]) d[k] = b;
            return true;
        });
    } else if (constraintCount(e) == 0) {
        setUnconstrained(d, n);
    } else {
        decode(scratch, e);
        hullInto(d, scratch, n);
    }
}

}  // namespace dbm::matrix
