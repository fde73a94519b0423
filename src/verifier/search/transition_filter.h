// TransitionFilter: the first stage of every exploration: turns one state
// into every transition enabled in its discrete part, as (state, edges)
// pairs. Only discrete guards are evaluated; clock guards, updates and
// invariants are left to the successor and delay filters.
//
// The order is fixed: internal edges by process, then by edge; then, channel
// by channel in id order, the binary synchronisations (sender-major,
// receiver-minor, sender and receiver of different processes) or the
// broadcasts (per sender, one receiving edge of every other process that has
// one, the lowest process varying fastest); last, a closing pair with the
// empty edge array. In a committed state only transitions with a process in
// a committed location are produced. Every pair carries the same state: it
// is lent for the transitions and handed over with the closing pair, whose
// answer is put's answer. Edge arrays are scratch, valid during one put.
//
// "verifier:SYSTEM" sets the system (counted); start, required before the
// first put and again for every run, sizes the regions of enabled senders
// and receivers per channel from the edges' sync values. An evaluated
// synchronisation outside the channel table or the region reserved for it
// throws Bug. A failing evaluation (CannotEvaluateExpression), that Bug, or
// more broadcast combinations than fit in 32 bits (base::FatalException
// "$Combinatorial_explosion_caused_overflow") release the state, which the
// filter still owns, and propagate; the pairs already put stay delivered.
// Not reentrant: a sink must not put into the filter that is enumerating.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ref.h"
#include "verifier/model/system.h"
#include "verifier/pipeline/abstract_filter.h"
#include "verifier/pipeline/transition_pair.h"

class TransitionFilter : public pipeline::AbstractFilter<SymbolicState, TransitionPair> {
public:
    void setProperty(const char* key, void* value) override;
    void start() override;
    bool put(SymbolicState* state) override;

protected:
    // Asked for every edge whose guard holds, with its synchronisation value,
    // before the edge is classified; false leaves the edge out.
    virtual bool acceptSync(int32_t /*sync*/) { return true; }

private:
    // Collects the enabled synchronising edges into their regions and puts
    // the internal transitions.
    void collect(SymbolicState* state, bool committed);
    void append(uint32_t region, Edge* edge);
    void putSynchronisations(SymbolicState* state, bool committed, uint32_t channel);
    // Per sender; the receivers are buffer[receiversBegin, receiversEnd).
    void putBinary(SymbolicState* state, bool committed, Edge* sender, uint32_t receiversBegin,
                   uint32_t receiversEnd);
    void putBroadcast(SymbolicState* state, bool committed, Edge* sender, uint32_t receiversBegin,
                      uint32_t receiversEnd);
    void lend(SymbolicState* state);

    uint32_t senderRegion(uint32_t channel) const { return channel; }
    uint32_t receiverRegion(uint32_t channel) const { return channelCount + channel; }

    base::Ref<System> system;
    uint32_t processCount = 0;
    uint32_t channelCount = 0;
    uint32_t maxReceivers = 0;
    // The sender regions of channels 0.. channelCount - 1, then their
    // receiver regions. Region r holds buffer[regionStart[r], regionEnd[r])
    // and may grow up to regionStart[r + 1].
    std::vector<Edge*> buffer;
    std::vector<uint32_t> regionStart;
    std::vector<uint32_t> regionEnd;
    std::vector<bool> broadcast;
    std::vector<Edge*> currentTransition;
    // Broadcast scratch: per process a row of maxReceivers receivers and
    // their count, and the processes with a receiver, in index order.
    std::vector<Edge*> receiverTable;
    std::vector<uint32_t> receiverCount;
    std::vector<uint32_t> participants;
};

pipeline::Connectable* createTransitionFilter();
