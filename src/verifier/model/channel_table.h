// The process-wide channel table of the current compiled model. A channel is
// not an object of the model: in expressions it is its id, and a
// synchronisation evaluates to +id (send), -id (receive) or 0 (none). Ids
// start at 1: channel id c is entry c - 1. Beside the table, the number of
// urgent channels.
//
// The compiler adds the channels (and overwrites priorities through
// channelOf); clearChannels empties the table for the next model and is the
// reset for tests. A lookup of a sync value of 0 or beyond the table is a
// caller error, asserted in debug builds. The table is made on first use.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct ChannelInfo {
    int32_t id;
    bool urgent;
    bool broadcast;
    std::string name;
    int32_t priority;
};

// Appends a channel with the next id and returns that id.
int32_t addChannel(bool urgent, bool broadcast, const std::string& name, int32_t priority);
void clearChannels();

const std::vector<ChannelInfo>& channelTable();
// The channel of a sync value (either sign).
ChannelInfo& channelOf(int32_t syncValue);
int32_t urgentChannelCount();

// "Number of channels: n\n  " then "name (urgent, id)\n  " per channel.
std::ostream& printChannels(std::ostream& out);
