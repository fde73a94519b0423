/*
 * Turns a closed matrix into the word encoding of dbm/encoded_dbm.h and turns it back again. Each
 * encoder asks the caller's allocate function for `reserved` words plus the encoding, writes the
 * header at index reserved and returns the start of the block. encode marks the minimal graph and
 * unmarks the implied lower bounds; encodeSmallest then writes the shortest of a full copy, a bit
 * matrix and couples. decode unpacks a full copy row by row, and rebuilds a graph by closing its
 * stored constraints.
 */
#include "dbm/encoding.h"


#include "base/bit_table.h"
#include "base/scratch_array.h"
#include "base/words.h"
#include "dbm/clock_set.h"
#include "dbm/detail/encoded_body.h"
#include "dbm/matrix_closure.h"
#include "dbm/matrix_query.h"
#include "dbm/matrix_update.h"
#include "dbm/minimal_graph.h"

namespace dbm::matrix {

namespace {

using namespace encoded;

bool fits16(const raw_bound_t* d, uint32_t n) {
    // 32765 is the largest magnitude kept, because a 16-bit full copy writes infinity as 32766.
    return boundMagnitudeMask(d, n) <= largest16BitMagnitude;
}

uint32_t* encodeHeaderOnly(uint32_t header, void* context, base::AllocateWordsFn allocate,
                           uint32_t reserved) {
    uint32_t* block = allocate(reserved + 1, context);
    block[reserved] = header;
    return block;
}

uint32_t* encodeFullCopy(const raw_bound_t* d, uint32_t n, bool sixteenBit, void* context,
                         base::AllocateWordsFn allocate, uint32_t reserved) {
    uint32_t* block = allocate(reserved + fullCopyWords(n, sixteenBit), context);
    uint32_t* e = block + reserved;
    e[0] = n | (sixteenBit ? sixteenBitFlag : 0);
    size_t k = 0;
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const raw_bound_t b = d[size_t{i} * n + j];
            // k counts only off-diagonal entries, n(n-1) of them, because the diagonal is not
            // stored.
            packBound(e + 1, k++, sixteenBit, sixteenBit && b == rawInfinity ? infinity16 : b);
        }
    }
    return block;
}

// Header, count, bounds in row-major order, then the bit matrix or couples.
void writeGraph(const raw_bound_t* d, uint32_t n, const uint32_t* bits, uint32_t count,
                bool sixteenBit, bool couples, uint32_t* e) {
    const uint32_t widthCode = couples ? widthCodeFor(n) : 0;
    // The 16-bit flag is bit 0 of the format, so this gives 4, 5, 6 or 7. For example, n = 5 with
    // 16-bit couples gives header 5 | 7 << 16.
    const uint32_t form = (couples ? couples32 : bitMatrix32) | (sixteenBit ? 1 : 0);
    uint32_t header = n | form << formatShift | widthCode << widthShift;
    // Bits 22-31 hold counts up to 1023 only; a larger count goes in word 1, and headWords(count)
    // then moves the bounds past it.
    if (count >= inlineCountLimit) {
        header |= countInWordFlag;
        e[1] = count;
    } else {
        header |= count << countShift;
    }
    e[0] = header;
    uint32_t* bounds = e + headWords(count);
    uint32_t* indices = bounds + boundWords(count, sixteenBit);
    // A couple holds the row in its low half and the column in the high half. With width code 0 a
    // couple takes 8 bits, so (3, 5) packs as 3 | 5 << 4 = 83.
    const uint32_t fieldBits = coupleBits(widthCode), half = fieldBits / 2;
    size_t k = 0;
    // k indexes bounds and couples together, so the k-th bound belongs to the k-th couple. The
    // visit is in row-major order, as the format requires.
    forEachMarked(bits, n, count, [&](uint32_t i, uint32_t j) {
        packBound(bounds, k, sixteenBit, d[size_t{i} * n + j]);
        if (couples) packField(indices, k, fieldBits, i | j << half);
        ++k;
        return true;
    });
    if (!couples) base::copyWords(indices, bits, minimalGraphWords(n));
}

}  // namespace

uint32_t* encodeTiny(const raw_bound_t* d, uint32_t n, void* context,
                     base::AllocateWordsFn allocate, base::FreeWordsFn, uint32_t reserved) {
    if (n < 2) return encodeHeaderOnly(n, context, allocate, reserved);
    // With n = 2, d[1] is row 0, column 1 and d[2] is row 1, column 0: a lower bound of 0 and no
    // upper bound is the unconstrained zone, which is stored as its header alone.
    if (d[1] == rawLeZero && d[2] == rawInfinity) {
        return encodeHeaderOnly(unconstrainedHeader(2), context, allocate, reserved);
    }
    return encodeFullCopy(d, 2, fits16(d, 2), context, allocate, reserved);
}

uint32_t* encodeSmallest(const raw_bound_t* d, uint32_t n, const uint32_t* bits, uint32_t count,
                         bool use16, void* context, base::AllocateWordsFn allocate,
                         base::FreeWordsFn, uint32_t reserved) {
    const uint32_t graphHead = headWords(count) + boundWords(count, use16);
    const uint32_t fullSize = fullCopyWords(n, use16);
    const uint32_t matrixSize = graphHead + minimalGraphWords(n);
    const uint32_t couplesSize = graphHead + coupleWords(count, widthCodeFor(n));
    // A full copy wins ties, and couples are used only when strictly shorter than the bit matrix.
    if (fullSize <= matrixSize && fullSize <= couplesSize) {
        return encodeFullCopy(d, n, use16, context, allocate, reserved);
    }
    const bool couples = couplesSize < matrixSize;
    uint32_t* block = allocate(reserved + (couples ? couplesSize : matrixSize), context);
    writeGraph(d, n, bits, count, use16, couples, block + reserved);
    return block;
}

uint32_t* encode(const raw_bound_t* d, uint32_t n, bool minimal, bool try16, void* context,
                 base::AllocateWordsFn allocate, base::FreeWordsFn release, uint32_t reserved) {
    // Dimensions 0 to 2 never use a graph encoding; encodeTiny handles them from d alone.
    if (n < 3) return encodeTiny(d, n, context, allocate, release, reserved);
    if (!minimal) {
        return encodeFullCopy(d, n, try16 && fits16(d, n), context, allocate, reserved);
    }
    GraphBits graph(n);
    uint32_t* bits = graph.data();
    // The count returned after unmarking is the count without the implied lower bounds. When it is
    // zero, only the unconstrained header is written.
    const uint32_t count = unmarkImpliedLowerBounds(d, n, bits, markMinimalGraph(d, n, bits));
    if (count == 0) return encodeHeaderOnly(unconstrainedHeader(n), context, allocate, reserved);
    return encodeSmallest(d, n, bits, count, try16 && fits16(d, n), context, allocate, release,
                          reserved);
}

uint32_t* encodeMarkedGraph(const raw_bound_t* d, uint32_t n, uint32_t* bits, uint32_t count,
                            bool try16, void* context, base::AllocateWordsFn allocate,
                            base::FreeWordsFn release, uint32_t reserved) {
    // The caller's bits and count are changed in place. With n below 3, encodeTiny then ignores
    // them and rereads d.
    if (n > 1) count = unmarkImpliedLowerBounds(d, n, bits, count);
    if (count == 0) return encodeHeaderOnly(unconstrainedHeader(n), context, allocate, reserved);
    if (n < 3) return encodeTiny(d, n, context, allocate, release, reserved);
    return encodeSmallest(d, n, bits, count, try16 && fits16(d, n), context, allocate, release,
                          reserved);
}

uint32_t decode(raw_bound_t* d, const encoded_dbm_t* e) {
    const uint32_t header = e[0];
    // Headers 0 and 1 have no body; header 1 gives the single entry <=0. The dimension is returned
    // either way.
    if (header < 2) {
        if (header == 1) d[0] = rawLeZero;
        return header;
    }
    requireValidFormat(header, "read");
    const uint32_t n = dimension(header);
    if (!isMinimalGraph(header)) {
        for (uint32_t i = 0; i < n; ++i) {
            unpackCopiedRow(e, n, i, d + size_t{i} * n);
        }
        return n;
    }
    // The stored bounds overwrite the unconstrained matrix. The closure through the collected
    // clocks then derives the other entries from the stored ones.
    setUnconstrained(d, n);
    // The closure needs as middle clocks only those that a constraint outside
    // row 0 touches: the lower bounds of row 0 start paths, never continue one.
    base::ScratchWords<64> clockWords(clockSetWords(n));
    uint32_t* clocks = clockWords.data();
    base::fillWords(clocks, clockSetWords(n), 0u);
    forEachStoredConstraint(e, [&](uint32_t i, uint32_t j, size_t k, raw_bound_t b) {
        d[k] = b;
        if (i != 0) {
            base::setBit(clocks, i);
            base::setBit(clocks, j);
        }
        return true;
    });
    tightenThroughMarked(d, n, clocks);
    return n;
}

uint32_t decodeMinimalGraph(uint32_t* bits, const encoded_dbm_t* e, bool decoded, raw_bound_t* d) {
    requireValidFormat(e[0], "read");
    // With decoded set, d must already hold e's matrix, and only the dimension is read from the
    // header. The count of marks from markMinimalGraph is returned.
    const uint32_t n = decoded ? dimension(e[0]) : decode(d, e);
    return markMinimalGraph(d, n, bits);
}

}  // namespace dbm::matrix
