/*
 * Fills the per-location lookup data from the edge list and flags loop entries. analyse files each
 * edge under its source location and into the urgent lists, then runs an iterative depth-first
 * search over those outgoing lists. Every location and each edge's source and target must be set
 * before analyse, since it dereferences them all.
 */
#include "verifier/model/process.h"

#include <ostream>

#include "verifier/model/channel_table.h"
#include "verifier/model/location.h"

namespace {

enum Colour : uint8_t { White = 0, Grey = 1, Black = 2 };

}  // namespace

// One null location slot and one empty outgoing list per location, so setLocation and analyse can
// index by local index at once.
Process::Process(int32_t locationCount, std::string name)
    : locations(locationCount, nullptr), outgoing(locationCount), name(std::move(name)) {}

void Process::setLocation(int32_t localIndex, Location* location) {
    locations[localIndex] = location;
}

void Process::setEdges(const std::vector<base::Ref<Edge>>& edges) {
    this->edges = edges;
}

void Process::analyse() {
    const auto channelCount = static_cast<int32_t>(channelTable().size());
    // Each mask is replaced by a fresh one sized to the current channel count before any edge sets
    // bits in it.
    for (Location* location : locations) location->urgentMask = ChannelMask(channelCount);

    for (const base::Ref<Edge>& edge : edges) {
        edge->setProcess(this);
        Location* source = edge->source;
        outgoing[source->localIndex].push_back(edge);

        bool someUrgent = false;
        bool someBroadcast = false;
        for (const int32_t value : edge->getSyncValues()) {
            const ChannelInfo& channel = channelOf(value);
            someUrgent = someUrgent || channel.urgent;
            someBroadcast = someBroadcast || channel.broadcast;
            // Only urgent, non-broadcast channels enter the mask. A negative sync value sets the
            // receive side, a positive one the send side, and the bit index is the channel id
            // minus one, so channel id 1 sets bit 0.
            if (channel.urgent && !channel.broadcast) {
                if (value < 0) {
                    source->urgentMask.setReceive(channel.id - 1);
                } else {
                    source->urgentMask.setSend(channel.id - 1);
                }
            }
        }
        // The two tests are exclusive, so an urgent edge lands in exactly one of
        // urgentChannelEdges and urgentBroadcastEdges, or in neither.
        if (!someUrgent) continue;
        if (!someBroadcast) source->urgentChannelEdges.push_back(edge);
        // Only a sending edge (every value positive) can force a broadcast.
        if (someBroadcast && *edge->getSyncValues().begin() > 0) {
            source->urgentBroadcastEdges.push_back(edge);
        }
    }

    // The search starts only from the initial location, which must be set, so locations it cannot
    // reach stay White.
    std::vector<uint8_t> colours(locations.size(), White);
    markLoopEntries(initialLocation->localIndex, colours);
}

void Process::markLoopEntries(int32_t localIndex, std::vector<uint8_t>& colours) {
    // The search path: each location with the position of the next edge to
    // follow, visited in the order a recursive search would take.
    std::vector<std::pair<int32_t, std::size_t>> path;
    colours[localIndex] = Grey;
    path.emplace_back(localIndex, 0);
    while (!path.empty()) {
        // next is advanced before any push, because emplace_back may move the entries and this
        // reference is not used after it.
        auto& [location, next] = path.back();
        const std::vector<base::Ref<Edge>>& leaving = outgoing[location];
        // All edges of this location have been tried, so it turns Black and leaves the path, and
        // the search resumes at its predecessor's next edge.
        if (next == leaving.size()) {
            colours[location] = Black;
            path.pop_back();
            continue;
        }
        Location* target = leaving[next++]->target;
        const int32_t t = target->localIndex;
        if (colours[t] == White) {
            colours[t] = Grey;
            path.emplace_back(t, 0);
        } else if (colours[t] == Grey) {
            target->loopEntry = true;
        }
    }
}

void Process::accept(ModelVisitor* visitor) {
    for (Location* location : locations) location->accept(visitor);
    for (const base::Ref<Edge>& edge : edges) edge->accept(visitor);
    visitor->visitProcess(this);
}

std::ostream& operator<<(std::ostream& out, const Process& process) {
    out << "Process: " << process.getName() << "\n";
    out << "  Process with " << process.getLocationCount() << " states.\n";
    out << "States:\n";
    for (int32_t k = 0; k < process.getLocationCount(); ++k) {
        const Location* location = process.getLocation(k);
        if (location->loopEntry) {
            out << "  +" << location->name << "+ ";
        } else {
            out << "  " << location->name << " ";
        }
        location->printInvariant(out);
        out << "\n";
    }
    out << "Edges: \n";
    for (const base::Ref<Edge>& edge : process.getEdges()) {
        out << "  ";
        edge->dump(out, 0);
        out << "\n";
    }
    return out << "\n";
}
