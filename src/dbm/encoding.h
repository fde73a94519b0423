#pragma once
// Writing a closed, non-empty matrix as a dbm::encoded_dbm_t (layout in
// dbm/encoded_dbm.h) and reading it back.
//
// The encoders get their memory from the caller: they call allocate exactly
// once, for reserved words plus the encoding, never release (it is part of
// the callback pair only), and return the block; the encoding starts
// reserved words into it. The caller frees the block with
// encodedWords(encoding) + reserved words.
//
// 16-bit bounds are used when allowed and boundMagnitudeMask of the whole
// matrix is at most largest16BitMagnitude: an OR of magnitudes, so two bounds
// that fit alone can together rule them out. With two clocks the 16-bit form
// is taken whenever it fits, whatever the caller allows. Among the full copy,
// the bit matrix and the couples the smallest wins; on ties the full copy,
// then the bit matrix.
//
// Reading trusts the header's dimension: the matrix must have n*n words. An
// invalid format (2 or 3) ends the process with exit status 2.

#include <cstdint>

#include "base/word_allocation.h"
#include "dbm/bound.h"
#include "dbm/encoded_dbm.h"

namespace dbm::matrix {

// With minimal, the smallest encoding of the minimal graph (without the
// implied lower bounds); else the full copy. Fewer than three clocks always
// take encodeTiny.
uint32_t* encode(const raw_bound_t* d, uint32_t n, bool minimal, bool try16, void* context,
                 base::AllocateWordsFn allocate, base::FreeWordsFn release, uint32_t reserved);

// As encode with minimal, for a graph that markMinimalGraph gave with count
// kept entries. The implied lower bounds are unmarked from bits first (for
// n > 1). A graph left empty gives the header n + 0x60000 alone, 0x60001 for
// a dimension-1 zone.
uint32_t* encodeMarkedGraph(const raw_bound_t* d, uint32_t n, uint32_t* bits, uint32_t count,
                            bool try16, void* context, base::AllocateWordsFn allocate,
                            base::FreeWordsFn release, uint32_t reserved);

// Fewer than three clocks: the header alone for n of 0 or 1, 0x60002 for the
// unconstrained two-clock zone, else [0][1] and [1][0] as a full copy.
uint32_t* encodeTiny(const raw_bound_t* d, uint32_t n, void* context,
                     base::AllocateWordsFn allocate, base::FreeWordsFn release, uint32_t reserved);

// The smallest of the full copy, the bit matrix and the couples for a graph of
// count >= 1 entries (implied lower bounds already unmarked), n >= 3.
uint32_t* encodeSmallest(const raw_bound_t* d, uint32_t n, const uint32_t* bits, uint32_t count,
                         bool use16, void* context, base::AllocateWordsFn allocate,
                         base::FreeWordsFn release, uint32_t reserved);

// Writes the closed matrix of e into d and returns its dimension. For the
// dimension-0 header nothing is written.
uint32_t decode(raw_bound_t* d, const encoded_dbm_t* e);

// Marks into bits the minimal graph of e's zone, as markMinimalGraph gives it
// (implied lower bounds included), and returns its count. Unless decoded says
// d already holds e's zone, e is first decoded into d.
uint32_t decodeMinimalGraph(uint32_t* bits, const encoded_dbm_t* e, bool decoded, raw_bound_t* d);

}  // namespace dbm::matrix
