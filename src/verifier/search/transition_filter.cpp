/*
 * Enumerates the enabled transitions of each state. collect lends internal edges at once and files
 * synchronising edges into per-channel sender and receiver regions of one buffer sized by start;
 * then each channel's senders are paired with receivers, binary or broadcast. Every transition is
 * lent through the reused currentTransition array, and a closing pair ends the state. start must
 * run after the system arrives and before any put.
 */
#include "verifier/search/transition_filter.h"

#include <algorithm>

#include "base/fatal_exception.h"
#include "verifier/model/channel_table.h"
#include "verifier/model/edge.h"
#include "verifier/model/exceptions.h"
#include "verifier/model/process.h"
#include "verifier/model/symbolic_state.h"
#include "verifier/pipeline/keys.h"

namespace {

// An enabled edge synchronises on a channel more often than the sync values
// of the edges let start reserve for.
[[noreturn]] void outsideItsRegion() {
    throw Bug("Synchronisation value outside the edge's synchronisation values");
}

}  // namespace

void TransitionFilter::setProperty(const char* key, void* value) {
    if (key == pipeline::keys::system) system.reset(static_cast<System*>(value));
}

void TransitionFilter::start() {
    processCount = system->getProcessCount();
    channelCount = static_cast<uint32_t>(channelTable().size());
    maxReceivers = 0;

    // Per channel, the senders (then the receivers) one location of a
    // process can enable at most, summed over the processes.
    std::vector<uint32_t> capacity(2 * channelCount, 0);
    std::vector<uint32_t> processMost(2 * channelCount);
    std::vector<uint32_t> here(2 * channelCount);
    // Example: process A has one location with two senders on channel 1 and another with one, and
    // B one location with one sender. Then capacity is 2 plus 1, since a process enables edges of
    // one location at a time.
    for (const base::Ref<Process>& process : system->getProcesses()) {
        std::fill(processMost.begin(), processMost.end(), 0);
        for (int32_t location = 0; location < process->getLocationCount(); ++location) {
            std::fill(here.begin(), here.end(), 0);
            for (const base::Ref<Edge>& edge : process->getOutgoing(location)) {
                for (const int32_t value : edge->getSyncValues()) {
                    // Sync values are 1-based channel ids, positive for senders and negative for
                    // receivers. Out-of-range ones are not counted here, but collect throws on
                    // them.
                    if (value > 0 && static_cast<uint32_t>(value) <= channelCount) {
                        ++here[senderRegion(static_cast<uint32_t>(value) - 1)];
                    } else if (value < 0 && -static_cast<int64_t>(value) <= channelCount) {
                        ++here[receiverRegion(static_cast<uint32_t>(-static_cast<int64_t>(value)) -
                                              1)];
                    }
                }
            }
            for (uint32_t r = 0; r < 2 * channelCount; ++r) {
                processMost[r] = std::max(processMost[r], here[r]);
                // The loop counts regions at or above channelCount as receiver regions;
                // maxReceivers is the most receivers any one location enables on one channel.
                if (r >= channelCount) maxReceivers = std::max(maxReceivers, here[r]);
            }
        }
        for (uint32_t r = 0; r < 2 * channelCount; ++r) capacity[r] += processMost[r];
    }

    regionStart.assign(2 * channelCount + 1, 0);
    for (uint32_t r = 0; r < 2 * channelCount; ++r) {
        regionStart[r + 1] = regionStart[r] + capacity[r];
    }
    regionEnd.assign(2 * channelCount, 0);
    buffer.assign(regionStart.back(), nullptr);
    broadcast.assign(channelCount, false);
    for (uint32_t c = 0; c < channelCount; ++c) broadcast[c] = channelTable()[c].broadcast;
    // The array holds the sender, at most processCount - 1 broadcast receivers and the null end,
    // and at least three entries so a binary transition always fits.
    currentTransition.assign(std::max(3u, processCount + 1), nullptr);
    receiverTable.assign(static_cast<size_t>(processCount) * maxReceivers, nullptr);
    receiverCount.assign(processCount, 0);
    participants.assign(processCount, 0);
}

bool TransitionFilter::put(SymbolicState* state) {
    try {
        std::copy(regionStart.begin(), regionStart.end() - 1, regionEnd.begin());
        const bool committed = state->isCommitted();
        collect(state, committed);
        for (uint32_t c = 0; c < channelCount; ++c) putSynchronisations(state, committed, c);
    } catch (...) {
        state->release();
        throw;
    }
    // The closing pair's edge array is empty, and its answer, unlike those of lent pairs, is put's
    // answer.
    currentTransition[0] = nullptr;
    TransitionPair closing(state, ConstEdgeArray(currentTransition.data()));
    return sink->put(&closing);
}

void TransitionFilter::collect(SymbolicState* state, bool committed) {
    const std::vector<base::Ref<Process>>& processes = system->getProcesses();
    for (uint32_t p = 0; p < processCount; ++p) {
        const Location* current = state->location(static_cast<int32_t>(p));
        for (const base::Ref<Edge>& outgoing : processes[p]->getOutgoing(current->localIndex)) {
            Edge* edge = outgoing.get();
            // Disabled edges and syncs that acceptSync rejects are skipped.
            if (!edge->evaluateGuard(state)) continue;
            const int32_t sync = edge->getSync()->evaluate(state);
            if (!acceptSync(sync)) continue;
            if (sync == 0) {
                // In a committed state only edges leaving a committed location may fire alone.
                if (committed && !current->committed) continue;
                currentTransition[0] = edge;
                currentTransition[1] = nullptr;
                lend(state);
                continue;
            }
            // The negation is done in 64 bits so the most negative int32 cannot overflow; e.g.
            // sync -3 goes to the receiver region of channel 2.
            const int64_t channelId = sync < 0 ? -static_cast<int64_t>(sync) : sync;
            if (channelId > channelCount) {
                throw Bug("Synchronisation value outside the channel table");
            }
            const auto channel = static_cast<uint32_t>(channelId - 1);
            append(sync > 0 ? senderRegion(channel) : receiverRegion(channel), edge);
        }
    }
}

void TransitionFilter::append(uint32_t region, Edge* edge) {
    // A full region means an edge synchronised more often than its sync values let start reserve
    // for.
    if (regionEnd[region] == regionStart[region + 1]) {
        outsideItsRegion();
    }
    buffer[regionEnd[region]++] = edge;
}

void TransitionFilter::putSynchronisations(SymbolicState* state, bool committed, uint32_t channel) {
    const uint32_t receiversBegin = regionStart[receiverRegion(channel)];
    const uint32_t receiversEnd = regionEnd[receiverRegion(channel)];
    for (uint32_t s = regionStart[senderRegion(channel)]; s < regionEnd[senderRegion(channel)];
         ++s) {
        if (broadcast[channel]) {
            putBroadcast(state, committed, buffer[s], receiversBegin, receiversEnd);
        } else {
            putBinary(state, committed, buffer[s], receiversBegin, receiversEnd);
        }
    }
}

void TransitionFilter::putBinary(SymbolicState* state, bool committed, Edge* sender,
                                 uint32_t receiversBegin, uint32_t receiversEnd) {
    const int32_t senderProcess = sender->getProcess()->index;
    currentTransition[0] = sender;
    currentTransition[2] = nullptr;
    for (uint32_t r = receiversBegin; r < receiversEnd; ++r) {
        Edge* receiver = buffer[r];
        if (receiver->getProcess()->index == senderProcess) continue;
        // In a committed state at least one side of the pair must leave a committed location.
        if (committed && !sender->source->committed && !receiver->source->committed) continue;
        currentTransition[1] = receiver;
        lend(state);
    }
}

void TransitionFilter::putBroadcast(SymbolicState* state, bool committed, Edge* sender,
                                    uint32_t receiversBegin, uint32_t receiversEnd) {
    const int32_t senderProcess = sender->getProcess()->index;
    // Receivers are grouped per process; a process with more than maxReceivers of them throws Bug.
    std::fill(receiverCount.begin(), receiverCount.end(), 0);
    bool committedTakesPart = sender->source->committed;
    for (uint32_t r = receiversBegin; r < receiversEnd; ++r) {
        Edge* receiver = buffer[r];
        const int32_t process = receiver->getProcess()->index;
        if (process == senderProcess) continue;
        uint32_t& count = receiverCount[static_cast<uint32_t>(process)];
        if (count == maxReceivers) {
            outsideItsRegion();
        }
        receiverTable[static_cast<size_t>(process) * maxReceivers + count++] = receiver;
        committedTakesPart = committedTakesPart || receiver->source->committed;
    }
    // A committed state admits the broadcast only when the sender or some receiver leaves a
    // committed location.
    if (committed && !committedTakesPart) return;

    uint32_t participantCount = 0;
    // Every process with a receiver takes part with exactly one, so the choices multiply, capped
    // at UINT32_MAX. With no receiver there is one combination: the sender alone.
    uint64_t combinations = 1;
    for (uint32_t p = 0; p < processCount; ++p) {
        if (receiverCount[p] == 0) continue;
        participants[participantCount++] = p;
        combinations *= receiverCount[p];
        if (combinations > UINT32_MAX) {
            throw base::FatalException("$Combinatorial_explosion_caused_overflow");
        }
    }
    currentTransition[0] = sender;
    for (uint64_t k = 0; k < combinations; ++k) {
        // k is read as a mixed-radix number, digit n in base receiverCount of participant n.
        // Example: counts 2 and 3 give 6 combinations; k 4 picks receiver 0 of the first, then w 2
        // picks receiver 2 of the second.
        uint64_t w = k;
        uint32_t length = 1;
        for (uint32_t n = 0; n < participantCount; ++n) {
            const uint32_t p = participants[n];
            currentTransition[length++] =
                receiverTable[static_cast<size_t>(p) * maxReceivers + w % receiverCount[p]];
            w /= receiverCount[p];
        }
        currentTransition[length] = nullptr;
        lend(state);
    }
}

void TransitionFilter::lend(SymbolicState* state) {
    // The pair and the array are overwritten by the next lend, and the sink's answer is not used.
    TransitionPair lent(state, ConstEdgeArray(currentTransition.data()));
    sink->put(&lent);
}

pipeline::Connectable* createTransitionFilter() {
    return new TransitionFilter();
}
