// WaitingStack: the transitions the liveness search has still to take, last
// in first out, as (state, edges) pairs whose states belong to the search's
// path (never owned here). put keeps a pair with edges, the edges interned,
// and drops the closing pair of a state's transitions (no edges); it always
// answers true. get moves the last pair out; clear forgets every pair.
#pragma once

#include <cstdint>
#include <vector>

#include "verifier/pipeline/buffer.h"
#include "verifier/pipeline/transition_pair.h"

class WaitingStack final : public pipeline::Buffer<TransitionPair, TransitionPair> {
public:
    bool put(TransitionPair* pair) override {
        if (pair->second.get()[0] != nullptr) {
            pairs.emplace_back(pair->first, ConstEdgeArray::intern(pair->second.get()));
        }
        return true;
    }
    bool get(TransitionPair& pair) override {
        if (pairs.empty()) return false;
        pair = pairs.back();
        pairs.pop_back();
        return true;
    }
    int32_t size() override { return static_cast<int32_t>(pairs.size()); }
    void clear() { pairs.clear(); }

private:
    // A vector keeps its capacity, so a search allocates only when it goes
    // deeper than before.
    std::vector<TransitionPair> pairs;
};
