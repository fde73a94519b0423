/*
 * Keeps the channel table and the urgent count in one function-local static, made on the first
 * call. Every function here reads or changes it.
 */
#include "verifier/model/channel_table.h"

#include <cassert>
#include <ostream>

namespace {

struct Channels {
    std::vector<ChannelInfo> table;
    int32_t urgentCount = 0;
};

Channels& channels() {
    static Channels channels;
    return channels;
}

}  // namespace

int32_t addChannel(bool urgent, bool broadcast, const std::string& name, int32_t priority) {
    Channels& all = channels();
    // Ids are 1-based: the first channel added gets id 1 and sits at entry 0.
    const auto id = static_cast<int32_t>(all.table.size() + 1);
    all.table.push_back({id, urgent, broadcast, name, priority});
    if (urgent) ++all.urgentCount;
    return id;
}

void clearChannels() {
    channels().table.clear();
    // The urgent count is reset with the table so the two stay consistent.
    channels().urgentCount = 0;
}

const std::vector<ChannelInfo>& channelTable() {
    return channels().table;
}

ChannelInfo& channelOf(int32_t syncValue) {
    // The magnitude is taken in unsigned arithmetic, so even the most negative int32 gives a value
    // that the range check can reject; for example, -3 gives id 3, which is entry 2.
    const uint32_t id =
        syncValue < 0 ? 0u - static_cast<uint32_t>(syncValue) : static_cast<uint32_t>(syncValue);
    assert(id >= 1 && id <= channels().table.size());
    return channels().table[id - 1];
}

int32_t urgentChannelCount() {
    return channels().urgentCount;
}

std::ostream& printChannels(std::ostream& out) {
    out << "Number of channels: " << channelTable().size() << "\n  ";
    for (const ChannelInfo& channel : channelTable()) {
        out << channel.name << " (" << (channel.urgent ? "true" : "false") << ", " << channel.id
            << ")\n  ";
    }
    return out;
}
