#pragma once
// A closed, non-empty matrix d of dimension n against a stored encoding e
// (dbm/encoded_dbm.h), answered from the stored constraints where they decide
// and by decoding e into the caller's scratch matrix (n*n words) only where
// they do not. A relation is d's to e's zone: Superset means d contains it.
//
// An encoding of another dimension relates as Different and is unequal
// (hullWithEncoded trusts it to match). The dimension-1 headers (1 and
// 0x60001) stand for the zone whose single entry is <=0. An invalid format
// (2 or 3) ends the process with exit status 2.

#include <cstdint>
#include <optional>

#include "dbm/bound.h"
#include "dbm/encoded_dbm.h"
#include "dbm/relation.h"

namespace dbm::matrix {

// With a scratch matrix the exact relation. With a null scratch only
// inclusion: Subset when d lies within e, else Different.
relation_t compareWithEncoded(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                              raw_bound_t* scratch);
// As compareWithEncoded, but once the stored constraints of a minimal graph
// show that d lies within e the answer is Subset, without decoding: Equal
// comes only from full copies.
relation_t compareWithEncodedLoose(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                                   raw_bound_t* scratch);

// The answer of compareWithEncodedLoose when loose, else of
// compareWithEncoded, where the stored words decide it without decoding;
// none where the caller must compare d with e's closed matrix (decode).
std::optional<relation_t> relateWithoutDecoding(const raw_bound_t* d, uint32_t n,
                                                const encoded_dbm_t* e, bool loose);

// d is the zone e encodes.
bool equalsEncoded(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e);
// As equalsEncoded with d's minimal graph (bits, count) from markMinimalGraph.
// Against a minimal-graph encoding the implied lower bounds are unmarked from
// bits and count in place, so that encodeMarkedGraph can reuse them.
bool equalsEncodedMarked(const raw_bound_t* d, uint32_t n, uint32_t* bits, uint32_t& count,
                         const encoded_dbm_t* e);
// The answer of equalsEncoded where the header, a full copy or a stored
// constraint of a graph decide it; none where the caller must compare d with
// e's closed matrix (decode).
std::optional<bool> equalsWithoutDecoding(const raw_bound_t* d, uint32_t n,
                                          const encoded_dbm_t* e);
// As equalsEncoded for n >= 2, comparing whole matrices after decoding
// minimal-graph encodings into the scratch.
bool equalsEncodedDecoding(const raw_bound_t* d, uint32_t n, const encoded_dbm_t* e,
                           raw_bound_t* scratch);

// d becomes the convex hull of d and e's zone (scratch used for minimal
// graphs); nothing for n <= 1.
void hullWithEncoded(raw_bound_t* d, uint32_t n, const encoded_dbm_t* e, raw_bound_t* scratch);

}  // namespace dbm::matrix
