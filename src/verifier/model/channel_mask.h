// ChannelMask: two bit vectors over channels, the channels one side can
// receive on and those it can send on. Channel id c uses bit c - 1, bit k in
// 32-bit word k / 32 at position k % 32. A mask made for n channels has
// (n + 31) / 32 words per vector; masks that are matched against each other
// must be made for the same channel count. A default mask has no words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bit_table.h"

class ChannelMask {
public:
    ChannelMask() = default;
    explicit ChannelMask(int32_t channelCount);

    void setReceive(int32_t bit) { set(receive, bit); }
    void setSend(int32_t bit) { set(send, bit); }

    // Some bit of either vector is set.
    bool any() const;
    // One side can receive on a channel on which the other can send.
    bool matches(const ChannelMask& other) const;

    uint32_t wordCount() const { return static_cast<uint32_t>(receive.size()); }
    const std::vector<uint32_t>& receiveBits() const { return receive; }
    const std::vector<uint32_t>& sendBits() const { return send; }

private:
    static void set(std::vector<uint32_t>& bits, int32_t bit) {
        base::setBit(bits.data(), static_cast<uint32_t>(bit));
    }

    std::vector<uint32_t> receive;
    std::vector<uint32_t> send;
};
