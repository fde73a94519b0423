/*
 * Tests a pair of receive and send bit vectors, sized from a channel count, for any bit and for a
 * send/receive overlap.
 */
#include "verifier/model/channel_mask.h"

// Each vector gets one word per 32 channels, rounded up, so 33 channels need two words.
ChannelMask::ChannelMask(int32_t channelCount)
    : receive((static_cast<uint32_t>(channelCount) + 31) / 32),
      send((static_cast<uint32_t>(channelCount) + 31) / 32) {}

bool ChannelMask::any() const {
    for (std::size_t k = 0; k < receive.size(); ++k) {
        if (receive[k] != 0 || send[k] != 0) return true;
    }
    return false;
}

// The loops run over this mask's word counts and index other with them, so other needs at least as
// many words; one shared channel in either direction is enough.
bool ChannelMask::matches(const ChannelMask& other) const {
    for (std::size_t k = 0; k < receive.size(); ++k) {
        if ((receive[k] & other.send[k]) != 0) return true;
    }
    for (std::size_t k = 0; k < send.size(); ++k) {
        if ((send[k] & other.receive[k]) != 0) return true;
    }
    return false;
}
