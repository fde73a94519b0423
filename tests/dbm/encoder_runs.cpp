/*
 * Gives the zone encoders an allocator that records into an EncodedBlock. recordAllocation counts
 * each request and fills a fresh vector of the asked size with kUnwritten, so any word the encoder
 * leaves, such as the reserved prefix, keeps that marker. refuseRelease fails the test whenever an
 * encoder frees memory. encodeWith picks encode or encodeMarkedGraph by the option, and
 * encodeGraph passes a graph the test marked itself.
 */
#include "encoder_runs.h"

#include <gtest/gtest.h>

#include "dbm/encoding.h"
#include "dbm/minimal_graph.h"

namespace dbmtest {

namespace {

uint32_t* recordAllocation(uint32_t words, void* context) {
    auto* run = static_cast<EncodedBlock*>(context);
    ++run->allocations;
    // assign replaces the vector's contents, so a second request would drop the first block; tests
    // read allocations to catch that.
    run->block.assign(words, kUnwritten);
    return run->block.data();
}

void refuseRelease(uint32_t*, uint32_t, void*) {
    ADD_FAILURE() << "an encoder released memory";
}

}  // namespace

EncodedBlock encodeWith(const Matrix& zone, const EncoderOption& option, uint32_t reserved) {
    EncodedBlock run;
    run.reserved = reserved;
    uint32_t* block;
    if (option.marked) {
        std::vector<uint32_t> bits(dbm::matrix::minimalGraphWords(zone.n));
        const uint32_t count = dbm::matrix::markMinimalGraph(zone.data(), zone.n, bits.data());
        block =
            dbm::matrix::encodeMarkedGraph(zone.data(), zone.n, bits.data(), count, option.try16,
                                           &run, recordAllocation, refuseRelease, reserved);
    } else {
        block = dbm::matrix::encode(zone.data(), zone.n, option.minimal, option.try16, &run,
                                    recordAllocation, refuseRelease, reserved);
    }
    // The encoder must return the block's start, with the reserved words ahead of the encoding
    // that encoding() points at.
    EXPECT_EQ(block, run.block.data());
    return run;
}

EncodedBlock encodeGraph(const Matrix& zone, std::vector<uint32_t> bits, uint32_t count,
                         bool try16) {
    EncodedBlock run;
    dbm::matrix::encodeMarkedGraph(zone.data(), zone.n, bits.data(), count, try16, &run,
                                   recordAllocation, refuseRelease, 0);
    return run;
}

}  // namespace dbmtest
