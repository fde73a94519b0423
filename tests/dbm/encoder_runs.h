#pragma once
// Runs the zone encoders for the tests: every way a caller can encode a zone
// (encode with or without the minimal graph, encodeMarkedGraph, each with or
// without 16-bit bounds), into a block that records what the encoder asked
// for. The block is filled with a marker first, so that tests see whether the
// reserved words stay untouched.

#include <cstdint>
#include <vector>

#include "zone_oracle.h"

namespace dbmtest {

struct EncoderOption {
    const char* name;
    bool marked;  // encodeMarkedGraph with markMinimalGraph's graph
    bool minimal;
    bool try16;
};

inline constexpr EncoderOption kFull{"full copy", false, false, false};
inline constexpr EncoderOption kFull16{"full copy, 16-bit", false, false, true};
inline constexpr EncoderOption kMinimal{"minimal", false, true, false};
inline constexpr EncoderOption kMinimal16{"minimal, 16-bit", false, true, true};
inline constexpr EncoderOption kMarked{"marked graph", true, true, false};
inline constexpr EncoderOption kMarked16{"marked graph, 16-bit", true, true, true};
inline constexpr EncoderOption kEncoderOptions[] = {kFull,      kFull16, kMinimal,
                                                    kMinimal16, kMarked, kMarked16};

inline constexpr uint32_t kUnwritten = 0xdeadbeef;

struct EncodedBlock {
    std::vector<uint32_t> block;  // as allocated
    uint32_t reserved = 0;
    uint32_t allocations = 0;

    const uint32_t* encoding() const { return block.data() + reserved; }
    // The encoding's words alone.
    std::vector<uint32_t> words() const { return {block.begin() + reserved, block.end()}; }
};

EncodedBlock encodeWith(const Matrix& zone, const EncoderOption& option, uint32_t reserved = 0);
// encodeMarkedGraph with a graph given by the test.
EncodedBlock encodeGraph(const Matrix& zone, std::vector<uint32_t> bits, uint32_t count,
                         bool try16);

}  // namespace dbmtest
